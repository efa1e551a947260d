/*
 * Builds a panel of company details: a four-row grid of caption and value labels in two column
 * pairs, with a framed logo spanning all rows in a fifth column. The constructor creates every
 * label once and keeps pointers to them, so setConfig only rewrites texts and the picture and can
 * be called again for each configuration. Website and email are rich-text links whose clicks go
 * through slotOpenLink to the desktop opener instead of Qt's own link handling. All other values
 * stay plain text. The logo falls back to a picture file, and the frame hides when no picture
 * loads.
 */
#include "WidFirmenDaten.h"

#include "DesktopOpener.h"
#include "OVPixmap.h"
#include "TavrinConfig.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

WidFirmenDaten::WidFirmenDaten(QWidget *parent)
    : QWidget(parent)
    , m_fallbackPicture(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../images/tavrin.png"))
{
    resize(282, 100);
    // The grid becomes this widget's layout, which addCaption and addValue reach through layout();
    // they must only be called after this line.
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);

    // Captions sit in columns 0 and 2 and values in columns 1 and 3; column 4 is left for the logo
    // frame.
    addCaption("Lblf_firma", tr("Firma:"), 0, 0);
    m_firma = addValue("Lblv_firma", 0, 1);
    addCaption("Lblf_telefon", tr("Telefon:"), 0, 2);
    m_telefon = addValue("Lblv_telefon", 0, 3);
    addCaption("Lblf_strasse", tr("Straße:"), 1, 0);
    m_strasse = addValue("Lblv_strasse", 1, 1);
    addCaption("Lblf_telefax", tr("Telefax:"), 1, 2);
    m_telefax = addValue("Lblv_telefax", 1, 3);
    addCaption("Lblf_ort", tr("Ort:"), 2, 0);
    m_ort = addValue("Lblv_ort", 2, 1);
    addCaption("Lblf_handy", tr("Handy:"), 2, 2);
    m_handy = addValue("Lblv_handy", 2, 3);
    addCaption("Lblf_website", tr("Website:"), 3, 0);
    m_website = addValue("Lblv_website", 3, 1);
    addCaption("Lblf_email", tr("Email:"), 3, 2);
    m_email = addValue("Lblv_email", 3, 3);

    // The addresses are links; everything else the server sends is shown as plain text.
    for (QLabel *link : {m_website, m_email}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
        // With external opening off, a click only emits linkActivated, so the connected slot alone
        // decides how the URL is opened.
        link->setOpenExternalLinks(false);
        connect(link, &QLabel::linkActivated, this, &WidFirmenDaten::slotOpenLink);
    }

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame_image"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_image = new QLabel(m_frame);
    m_image->setObjectName(QStringLiteral("Lblv_image"));
    m_image->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(m_image);
    // Spans rows 0 to 3, so the logo stands beside all four rows of text.
    grid->addWidget(m_frame, 0, 4, 4, 1, Qt::AlignRight | Qt::AlignVCenter);

    // The value columns take the room; the logo stays at the right edge.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

QLabel *WidFirmenDaten::addCaption(const char *objectName, const QString &text, int row, int column)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(objectName));
    // The cast relies on the constructor having installed a QGridLayout before any caption or
    // value is added.
    static_cast<QGridLayout *>(layout())->addWidget(label, row, column);
    return label;
}

QLabel *WidFirmenDaten::addValue(const char *objectName, int row, int column)
{
    auto *label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(objectName));
    // Plain text keeps markup in server data from being rendered; the two link labels are switched
    // to rich text afterwards in the constructor.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    static_cast<QGridLayout *>(layout())->addWidget(label, row, column);
    return label;
}

QString WidFirmenDaten::linkHtml(const QString &address, const QString &prefix,
                                 const QStringList &accepted)
{
    // An empty address gives an empty label rather than a bare scheme prefix.
    if (address.isEmpty())
        return QString();
    QString target = address;
    const bool hasScheme =
        std::any_of(accepted.cbegin(), accepted.cend(),
                    [&address](const QString &scheme) { return address.startsWith(scheme); });
    if (!hasScheme)
        target.prepend(prefix);
    // QUrl percent-encodes what a URL cannot hold, and the result is HTML-escaped again for the
    // attribute, as is the visible text.
    const QString url = QString::fromUtf8(QUrl(target).toEncoded());
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(url.toHtmlEscaped(), address.toHtmlEscaped());
}

void WidFirmenDaten::setConfig(const TavrinConfig &config)
{
    m_firma->setText(config.firma());
    m_strasse->setText(config.strasse());
    // Postcode and town are joined by one space, so with both empty the label holds just that
    // space.
    m_ort->setText(config.plz() + QLatin1Char(' ') + config.ort());
    m_telefon->setText(config.telefon());
    m_telefax->setText(config.telefax());
    m_handy->setText(config.handy());

    const QString http = QStringLiteral("http://");
    m_website->setText(linkHtml(config.website(), http, {http, QStringLiteral("https://")}));
    const QString mailto = QStringLiteral("mailto:");
    m_email->setText(linkHtml(config.email(), mailto, {mailto}));

    // When the configured logo gives a null pixmap, the file at m_fallbackPicture is tried.
    QPixmap picture = OVPixmap(config.logo());
    if (picture.isNull())
        picture = QPixmap(m_fallbackPicture);
    if (!picture.isNull()) {
        // Example: a 300x150 logo becomes 200x100; a 1000x200 one becomes 500x100 and is then cut
        // to its left 400 pixels.
        picture = picture.scaledToHeight(LogoHeight, Qt::SmoothTransformation);
        if (picture.width() > MaxLogoWidth)
            picture = picture.copy(0, 0, MaxLogoWidth, picture.height());
    }
    // With no picture at all, the old pixmap is cleared and the frame hidden so no empty box
    // remains.
    if (picture.isNull()) {
        m_image->clear();
        m_frame->hide();
    } else {
        m_image->setPixmap(picture);
        m_frame->show();
    }
}

void WidFirmenDaten::slotOpenLink(const QString &link)
{
    // The link is the href that linkHtml built, so it already carries its scheme.
    DesktopOpener::current().openUrl(QUrl(link));
}
