/*
 * Builds the about box in code. A grid holds the bold, enlarged version title, an image loaded
 * from a path relative to the executable, and a product notice. Below it sit a rich-text contact
 * label whose links open through the desktop opener, and a close button that accepts the dialog.
 */
#include "DlgPelkoAbout.h"

#include "DesktopOpener.h"
#include "PelkoVersion.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

DlgPelkoAbout::DlgPelkoAbout(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Über Tavrin pelko"));
    resize(461, 378);

    auto *main = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    main->addLayout(grid);

    auto *version =
        new QLabel(tr("Tavrin pelko\nVersion %1").arg(QLatin1String(PelkoVersion::Text)), this);
    version->setObjectName(QStringLiteral("Lblf_kalvus"));
    version->setWordWrap(true);
    QFont titleFont = version->font();
    titleFont.setBold(true);
    // 1.3 times the inherited size: a 10 pt font becomes 13 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    version->setFont(titleFont);
    grid->addWidget(version, 0, 0);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("PixmapLabel"));
    // The image folder is a sibling of the executable's folder. If the file cannot be loaded the
    // pixmap is null and the label stays empty.
    picture->setPixmap(
        QPixmap(QCoreApplication::applicationDirPath() + QStringLiteral("/../images/tavrin.png")));
    picture->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The picture spans both rows of column 1. Column 0 stretches, so the text takes the spare
    // width.
    grid->addWidget(picture, 0, 1, 2, 1);

    auto *notice = new QLabel(
        tr("Tavrin pelko ist das Bestellprogramm für die Geschäftskunden von Teilehändlern, "
           "die einen Tavrin-Shopserver betreiben: Artikel suchen, Preise und Bestände "
           "einsehen, bestellen und Angebote anfragen.\n\n"
           "Copyright © 2008–2024 Orvanta Software GmbH. Alle Rechte vorbehalten. Dieses "
           "Programm ist urheberrechtlich geschützt; Vervielfältigung und Weitergabe sind nur "
           "mit schriftlicher Zustimmung der Orvanta Software GmbH erlaubt."),
        this);
    notice->setObjectName(QStringLiteral("Lblf_hinweis"));
    notice->setWordWrap(true);
    grid->addWidget(notice, 1, 0);
    grid->setColumnStretch(0, 1);

    auto *kontakt =
        new QLabel(tr("<b>Orvanta Software GmbH</b><br>"
                      "Software für den Kfz-Teilehandel<br>"
                      "Am Lindenhof 7<br>"
                      "37073 Göttingen<br>"
                      "Telefon: 0551 3791 40-0<br>"
                      "E-Mail: <a href=\"mailto:info@orvanta.example\">info@orvanta.example</a><br>"
                      "Internet: <a href=\"https://www.orvanta.example\">www.orvanta.example</a>"),
                   this);
    kontakt->setObjectName(QStringLiteral("Lblf_kontakt"));
    // Rich text is set explicitly, so the markup is always rendered and not left to
    // auto-detection.
    kontakt->setTextFormat(Qt::RichText);
    // Makes the links clickable. Since the label does not open external links itself, each click
    // arrives as linkActivated.
    kontakt->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label opens its links itself, through the desktop's handlers.
    connect(kontakt, &QLabel::linkActivated, this,
            [](const QString &link) { DesktopOpener::current().openUrl(QUrl(link)); });
    grid->setVerticalSpacing(12);
    main->addSpacing(12);
    auto *kontaktLayout = new QVBoxLayout;
    kontaktLayout->addWidget(kontakt);
    main->addLayout(kontaktLayout);
    // The stretch takes extra height, so the close button stays at the bottom.
    main->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *schliessen = new QPushButton(tr("&Schließen"), this);
    schliessen->setObjectName(QStringLiteral("But_schliessen"));
    schliessen->setDefault(true);
    buttons->addWidget(schliessen);
    main->addLayout(buttons);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

// Every widget and layout has this dialog as its parent and is deleted with it.
DlgPelkoAbout::~DlgPelkoAbout() = default;
