/*
 * Builds the order dialog in code, fills its boxes from the shared settings object and its
 * configuration, and lets the caller read the choices back through the getters after the dialog
 * has run. The constructor prices every configured delivery fee for the given weight and
 * preselects the one used last. The radio buttons and setNurAngebot switch the fee row on and off,
 * and mitZustellgebuehr and zustellgebuehrId read that enabled state back, so a fee counts only
 * while its box is enabled. The destructor writes the orderer, remark and fee id to the settings,
 * so the getters must be read before the dialog is destroyed.
 */
#include "DlgPelkoBestellen.h"

#include "PelkoSettings.h"
#include "TavrinConfig.h"
#include "TavrinZustellgebuehr.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

DlgPelkoBestellen::DlgPelkoBestellen(const Menge &gewicht, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPelkoBestellen"));
    setWindowTitle(tr("Bestellen"));
    // Only a starting size: the resize after the boxes are filled keeps this width unless the
    // layout needs more, and sets the height to the layout's minimum.
    resize(592, 322);

    // The settings object is shared; config() is held by reference and only read in the
    // constructor.
    PelkoSettings *settings = PelkoSettings::instance();
    const TavrinConfig &config = settings->config();

    m_auftragstyp = new QWidget(this);
    m_auftragstyp->setObjectName(QStringLiteral("wid_auftragstyp"));
    m_bestellung = new QRadioButton(tr("Bestellung"), m_auftragstyp);
    m_bestellung->setObjectName(QStringLiteral("Radio_bestellung"));
    m_bestellung->setChecked(true);
    m_angebot = new QRadioButton(tr("Lieferanfrage"), m_auftragstyp);
    m_angebot->setObjectName(QStringLiteral("Radio_angebot"));
    auto *typLayout = new QHBoxLayout(m_auftragstyp);
    typLayout->setContentsMargins(0, 0, 0, 0);
    typLayout->addWidget(m_bestellung);
    typLayout->addWidget(m_angebot);
    typLayout->addStretch(1);

    m_hinweis = new QGroupBox(tr("Hinweis"), this);
    m_hinweis->setObjectName(QStringLiteral("GroupBox_hinweis"));
    m_hinweisText = new QLabel(m_hinweis);
    m_hinweisText->setObjectName(QStringLiteral("Lblv_hinweis"));
    m_hinweisText->setWordWrap(true);
    auto *hinweisLayout = new QVBoxLayout(m_hinweis);
    hinweisLayout->addWidget(m_hinweisText);

    // Each label gets its field as buddy, so the label's & shortcut moves focus to that field.
    // Only the fee label is also kept in a member, because it is enabled and disabled together
    // with its box.
    const auto beschriftung = [this](const QString &text, const char *name, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(buddy);
        return label;
    };
    m_besteller = new QComboBox(this);
    m_besteller->setObjectName(QStringLiteral("Combo_besteller"));
    m_besteller->setEditable(true);
    m_bestellnummer = new QLineEdit(this);
    m_bestellnummer->setObjectName(QStringLiteral("Lineed_bestellnummer"));
    m_zustellung = new QComboBox(this);
    m_zustellung->setObjectName(QStringLiteral("Combo_zustellung"));
    m_bemerkung = new QComboBox(this);
    m_bemerkung->setObjectName(QStringLiteral("Combo_bemerkung"));
    m_bemerkung->setEditable(true);
    m_drucker = new QComboBox(this);
    m_drucker->setObjectName(QStringLiteral("Combo_drucker"));
    // Typed names and remarks go to the recall lists when the dialog closes, not into the
    // boxes' own lists on Return.
    m_besteller->setInsertPolicy(QComboBox::NoInsert);
    m_bemerkung->setInsertPolicy(QComboBox::NoInsert);

    m_zustellungLabel = beschriftung(tr("&Zustellung:"), "Lblf_zustellung", m_zustellung);

    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("But_ok"));
    ok->setDefault(true);
    auto *abbrechen = new QPushButton(tr("&Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("But_abbrechen"));
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbrechen);

    // Rows 0 to 8: order type, hint, the five labelled fields, a spacer row and the buttons.
    // Column 1 stretches, so the fields take any extra width.
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_auftragstyp, 0, 0, 1, 2);
    grid->addWidget(m_hinweis, 1, 0, 1, 2);
    grid->addWidget(beschriftung(tr("Be&steller:"), "Lblf_besteller", m_besteller), 2, 0);
    grid->addWidget(m_besteller, 2, 1);
    grid->addWidget(beschriftung(tr("Bestell&nummer:"), "Lblf_bestellnummer", m_bestellnummer), 3,
                    0);
    grid->addWidget(m_bestellnummer, 3, 1);
    grid->addWidget(m_zustellungLabel, 4, 0);
    grid->addWidget(m_zustellung, 4, 1);
    grid->addWidget(beschriftung(tr("&Bemerkung:"), "Lblf_bemerkung", m_bemerkung), 5, 0);
    grid->addWidget(m_bemerkung, 5, 1);
    grid->addWidget(beschriftung(tr("Drucken:"), "Lblf_drucken", m_drucker), 6, 0);
    grid->addWidget(m_drucker, 6, 1);
    // The expanding spacer in row 7 takes extra height, which keeps the buttons at the bottom.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
    grid->addLayout(knoepfe, 8, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // An empty hint hides the whole group box, and the final resize then gives a shorter dialog.
    if (config.bestellhinweis().isEmpty())
        m_hinweis->hide();
    else
        m_hinweisText->setText(config.bestellhinweis());

    // With no fee configured the fee row stays disabled for the dialog's life.
    // slotBestellungAngebot returns early in that case, so choosing an order never enables an
    // empty box.
    m_mitGebuehren = config.zustellgebuehrCount() >= 1;
    if (!m_mitGebuehren) {
        m_zustellungLabel->setEnabled(false);
        m_zustellung->setEnabled(false);
    } else {
        // The fee id used last, matched against the ids of the configured fees below.
        const int letzte = settings->letzteZustellgebuehr();
        int aktuell = 0;
        for (int i = 0; i < config.zustellgebuehrCount(); ++i) {
            const TavrinZustellgebuehr gebuehr = config.zustellgebuehr(i);
            // A fee whose name is N and whose price for the weight reads as T is listed as "N (T
            // €)". Its id is stored as item data, which zustellgebuehrId and the destructor read
            // back.
            m_zustellung->addItem(
                QStringLiteral("%1 (%2 %3)")
                    .arg(gebuehr.name(), gebuehr.feeForWeight(gewicht).toText(), tr("€")),
                gebuehr.id());
            // If no id matches, the first fee (index 0) stays chosen. If several fees share the
            // id, the last of them wins.
            if (gebuehr.id() == letzte)
                aktuell = i;
        }
        m_zustellung->setCurrentIndex(aktuell);
    }

    // The first remembered orderer is preselected when there is one. The box is editable, so a new
    // name can be typed.
    m_besteller->addItems(settings->besteller());
    if (m_besteller->count() > 0)
        m_besteller->setCurrentIndex(0);
    m_bemerkung->addItems(settings->bemerkungen());
    // Remembered remarks are offered in the list, but the field starts empty until
    // bemerkungVorschlagen proposes one.
    m_bemerkung->setEditText(QString());

    // Item index equals the print code that druckauswahl returns.
    for (int code = 0; code <= 3; ++code)
        m_drucker->addItem(PelkoSettings::printerChoiceText(code));
    // The stored print type is clamped to the four items: a stored 7 selects 3 and -1 selects 0.
    m_drucker->setCurrentIndex(qBound(0, settings->letzterDruckertyp(), 3));

    const QSize minimum = minimumSizeHint();
    // The height is clamped to at least 0.
    resize(qMax(width(), minimum.width()), qMax(0, minimum.height()));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires only on user clicks, not on setChecked, so setNurAngebot does not run this
    // slot.
    connect(m_bestellung, &QRadioButton::clicked, this, &DlgPelkoBestellen::slotBestellungAngebot);
    connect(m_angebot, &QRadioButton::clicked, this, &DlgPelkoBestellen::slotBestellungAngebot);
}

DlgPelkoBestellen::~DlgPelkoBestellen()
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->addBesteller(m_besteller->currentText());
    settings->addBemerkung(m_bemerkung->currentText());
    // With no fees configured the box is empty and 0 is stored. Otherwise the chosen id is stored
    // even when an offer request had disabled the box.
    settings->setLetzteZustellgebuehr(
        m_zustellung->count() > 0 ? m_zustellung->currentData().toInt() : 0);
}

void DlgPelkoBestellen::slotBestellungAngebot()
{
    if (!m_mitGebuehren)
        return;
    const bool bestellung = m_bestellung->isChecked();
    // An order enables the fee row and an offer request disables it.
    m_zustellungLabel->setEnabled(bestellung);
    m_zustellung->setEnabled(bestellung);
}

void DlgPelkoBestellen::setNurAngebot(bool nurAngebot, const QString &label)
{
    // With false, only the order button is enabled again. The button text and the fee row stay as
    // they are.
    m_bestellung->setEnabled(!nurAngebot);
    if (!nurAngebot)
        return;
    m_angebot->setChecked(true);
    m_angebot->setText(tr("Angebot, %1").arg(label));
    m_zustellungLabel->setEnabled(false);
    m_zustellung->setEnabled(false);
}

void DlgPelkoBestellen::bemerkungVorschlagen(const QString &text)
{
    m_bemerkung->setEditText(text);
    // Selecting all the text makes the first keystroke replace the proposal.
    m_bemerkung->lineEdit()->selectAll();
    m_bemerkung->setFocus();
}

void DlgPelkoBestellen::bestellnummerVorschlagen(const QString &text)
{
    m_bestellnummer->setText(text);
}

void DlgPelkoBestellen::setAuftragstypVerborgen(bool verborgen)
{
    m_auftragstyp->setHidden(verborgen);
}

bool DlgPelkoBestellen::istBestellung() const
{
    return m_bestellung->isChecked();
}

bool DlgPelkoBestellen::mitZustellgebuehr() const
{
    // isEnabledTo(this) checks only the path from the box up to the dialog, so a disabled window
    // above the dialog does not change the answer.
    return m_zustellung->isEnabledTo(this) && m_zustellung->count() >= 1;
}

int DlgPelkoBestellen::zustellgebuehrId() const
{
    // The box is enabled only when fees exist, so the current data is then a configured id.
    if (!m_zustellung->isEnabledTo(this))
        return -1;
    return m_zustellung->currentData().toInt();
}

QString DlgPelkoBestellen::bemerkungText() const
{
    return m_bemerkung->currentText();
}

QString DlgPelkoBestellen::bestellerText() const
{
    return m_besteller->currentText();
}

QString DlgPelkoBestellen::bestellnummerText() const
{
    return m_bestellnummer->text();
}

int DlgPelkoBestellen::druckauswahl() const
{
    return m_drucker->currentIndex();
}
