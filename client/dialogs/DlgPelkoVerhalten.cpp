#include "DlgPelkoVerhalten.h"

#include "DateTexts.h"
#include "InfoBox.h"
#include "PelkoSettings.h"
#include "TavrinConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

const QString DlgPelkoVerhalten::ManualCurrency = QStringLiteral("¤");

namespace {

// The rate field takes numbers from 0 to 9999 with at most this many decimals.
constexpr int kursDecimals = 5;

// The number form of the interface language (German when the language is unknown), without
// group separators, in which the field shows a rate.
QLocale rateLocale()
{
    QLocale locale(PelkoSettings::instance()->sprache());
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::German, QLocale::Germany);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// The decimal signs the field takes: the interface language's, and "," and "." besides.
// The field has no grouping, so either one can only be the decimal sign: "1,5" and "1.5"
// are one and a half under any interface and on any system.
QString decimalSigns()
{
    const QString point = rateLocale().decimalPoint();
    QString signs = QStringLiteral("[.,]");
    if (point != u"." && point != u",")
        signs = QStringLiteral("(?:[.,]|%1)").arg(QRegularExpression::escape(point));
    return signs;
}

// Up to four integer digits and five decimals, nothing above 9999: "9999,5" is refused, not
// merely left unfinished.
QString ratePattern()
{
    const QString decimals = decimalSigns() + QStringLiteral("[0-9]{0,%1}").arg(kursDecimals);
    const QString zeros = decimalSigns() + QStringLiteral("0{0,%1}").arg(kursDecimals);
    return QStringLiteral("(?:[0-9]{0,3}|[0-8][0-9]{3}|9[0-8][0-9]{2}|99[0-8][0-9]|999[0-8])(?:") +
           decimals + QStringLiteral(")?|9999(?:") + zeros + QStringLiteral(")?");
}

} // namespace

DlgPelkoVerhalten::DlgPelkoVerhalten(QWidget *parent)
    : QDialog(parent)
{
    buildLayout();
    PelkoSettings *settings = PelkoSettings::instance();
    const TavrinConfig &config = settings->config();

    m_verkaufspreise->setChecked(settings->verkaufspreise());
    m_bestaende->setChecked(settings->bestaende());
    m_lieferscheine->setChecked(settings->lieferscheineInBestelltstatus());
    m_bestellreiter->setChecked(settings->bestellreiterTextVorschlag());

    // Each language under its own name; the value is its locale with the default country.
    const std::pair<QString, QString> languages[] = {
        {tr("Čeština"), QStringLiteral("cs_CZ")},      {tr("Deutsch"), QStringLiteral("de_DE")},
        {tr("English"), QStringLiteral("en_US")},      {tr("Français"), QStringLiteral("fr_FR")},
        {tr("Lithuanian"), QStringLiteral("lt_LT")},   {tr("Polski"), QStringLiteral("pl_PL")},
        {tr("Русский язык"), QStringLiteral("ru_RU")}, {tr("日本語"), QStringLiteral("ja_JP")},
    };
    for (const auto &[text, value] : languages)
        m_sprache->addItem(text, value);
    const int language = m_sprache->findData(settings->sprache());
    m_sprache->setCurrentIndex(language >= 0 ? language : 1);

    // slotWaehrungChanged shows the date and the hint when there is a date.
    if (config.kursDatum().isValid())
        m_kursdatum->setText(tr("Währungskurs vom %1").arg(dateToText(config.kursDatum())));

    kurse = config.kurse();
    m_waehrungen->addItem(tr("Manuell"), ManualCurrency);
    for (auto rate = kurse.cbegin(); rate != kurse.cend(); ++rate)
        m_waehrungen->addItem(rate.key(), rate.key());
    const int currency = m_waehrungen->findData(settings->zusatzWaehrung());
    m_waehrungen->setCurrentIndex(currency >= 0 ? currency : 0);

    m_waehrung->setChecked(settings->zusatzWaehrungAnzeigen());
    slotWaehrungChanged();
    connect(m_waehrung, &QCheckBox::toggled, this, &DlgPelkoVerhalten::slotWaehrungChanged);
    connect(m_waehrungen, &QComboBox::currentIndexChanged, this,
            &DlgPelkoVerhalten::slotWaehrungChanged);
    // Only what the user types replaces the rate; the rates the dialog fills in itself are
    // taken by slotWaehrungChanged as they are.
    connect(m_kurs, &QLineEdit::textEdited, this, &DlgPelkoVerhalten::slotKursChanged);
}

DlgPelkoVerhalten::~DlgPelkoVerhalten() = default;

void DlgPelkoVerhalten::buildLayout()
{
    setWindowTitle(tr("Verhaltenseinstellungen"));
    resize(518, 425);
    auto *main = new QVBoxLayout(this);

    auto *hinweis =
        new QLabel(tr("Alle Einstellungen gelten nur für die diese Arbeitsstation."), this);
    hinweis->setObjectName(QStringLiteral("Lblf_hinweis"));
    hinweis->setWordWrap(true);
    main->addWidget(hinweis);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(group);
    main->addWidget(group);

    auto *spracheLabel = new QLabel(tr("&Sprache:"), group);
    spracheLabel->setObjectName(QStringLiteral("label"));
    m_sprache = new QComboBox(group);
    m_sprache->setObjectName(QStringLiteral("Combo_sprache"));
    spracheLabel->setBuddy(m_sprache);
    grid->addWidget(spracheLabel, 0, 0);
    grid->addWidget(m_sprache, 0, 1);

    const auto addCheck = [group, grid](int row, const char *objectName, const QString &text) {
        auto *check = new QCheckBox(text, group);
        check->setObjectName(QString::fromLatin1(objectName));
        grid->addWidget(check, row, 0, 1, 3);
        return check;
    };
    m_verkaufspreise = addCheck(1, "Check_verkaufspreise", tr("&Einkaufspreise anzeigen"));
    m_bestaende = addCheck(2, "Check_bestaende", tr("&Bestände anzeigen"));
    m_lieferscheine =
        addCheck(3, "Check_lieferscheine_in_bestelltstatus",
                 tr("Auch Artikel in Lieferscheinen für Bestelltstatus berücksichtigen"));
    m_bestellreiter = addCheck(4, "Check_bestellreiter_vorschlag",
                               tr("&Namen der Bestellreiter als Bestelltext vorschlagen"));

    m_waehrung = new QCheckBox(tr("Zusätzliche &Währung anzeigen:"), group);
    m_waehrung->setObjectName(QStringLiteral("Check_waehrung"));
    m_waehrungen = new QComboBox(group);
    m_waehrungen->setObjectName(QStringLiteral("Combo_waehrung"));
    grid->addWidget(m_waehrung, 5, 0);
    grid->addWidget(m_waehrungen, 5, 1);

    m_kursLabel = new QLabel(tr("&Kurs:"), group);
    m_kursLabel->setObjectName(QStringLiteral("Lblf_kurs"));
    m_kurs = new QLineEdit(group);
    m_kurs->setObjectName(QStringLiteral("Lineed_kurs"));
    m_kurs->setValidator(
        new QRegularExpressionValidator(QRegularExpression(ratePattern()), m_kurs));
    m_kursLabel->setBuddy(m_kurs);
    grid->addWidget(m_kursLabel, 6, 0);
    grid->addWidget(m_kurs, 6, 1);

    m_kursdatum = new QLabel(group);
    m_kursdatum->setObjectName(QStringLiteral("Lblv_kursdatum"));
    grid->addWidget(m_kursdatum, 7, 1, 1, 2);
    m_kurshinweis = new QLabel(
        tr("Die Währungskurse werden täglich automatisch auf den neuesten Stand gebracht."), group);
    m_kurshinweis->setObjectName(QStringLiteral("Lblf_kurshinweis"));
    m_kurshinweis->setWordWrap(true);
    grid->addWidget(m_kurshinweis, 8, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    main->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("But_ok"));
    ok->setDefault(true);
    auto *abbrechen = new QPushButton(tr("&Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("But_abbrechen"));
    abbrechen->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(abbrechen);
    main->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &DlgPelkoVerhalten::slotOK);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

QString DlgPelkoVerhalten::selectedCurrency() const
{
    return m_waehrungen->currentData().toString();
}

double DlgPelkoVerhalten::readRate(const QString &text)
{
    QString number = text;
    number.replace(rateLocale().decimalPoint(), QStringLiteral("."));
    number.replace(u',', u'.');
    // "12." is a rate still being typed; it counts as 12.
    if (number.endsWith(u'.'))
        number.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0.0;
}

void DlgPelkoVerhalten::slotWaehrungChanged()
{
    const bool enabled = m_waehrung->isChecked();
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_waehrungen, m_kursLabel, m_kurs, m_kursdatum})
        widget->setEnabled(enabled);

    PelkoSettings *settings = PelkoSettings::instance();
    const QString code = selectedCurrency();
    double rate = 0.0;
    if (kurse.contains(code))
        rate = kurse.value(code);
    else if (code == settings->zusatzWaehrung())
        rate = settings->zusatzWaehrungsKurs();
    // The rate is kept as it is; the field shows all its digits, so that what is stored on
    // "OK" is the rate itself, not a rounded text of it.
    m_rate = rate;
    m_kurs->setText(rateLocale().toString(rate, 'f', QLocale::FloatingPointShortest));

    const bool dated = settings->config().kursDatum().isValid();
    if (code == ManualCurrency) {
        m_kurs->setReadOnly(false);
        m_kurs->setFocus();
        m_kursdatum->hide();
        m_kurshinweis->hide();
    } else {
        // Every other entry is a currency of the configuration: the field shows its rate.
        m_kurs->setReadOnly(true);
        m_kursdatum->setVisible(dated);
        m_kurshinweis->setVisible(dated);
    }
}

void DlgPelkoVerhalten::slotKursChanged(const QString &kurs)
{
    m_rate = readRate(kurs);
}

void DlgPelkoVerhalten::slotOK()
{
    PelkoSettings *settings = PelkoSettings::instance();
    settings->setVerkaufspreise(m_verkaufspreise->isChecked());
    settings->setBestaende(m_bestaende->isChecked());
    settings->setLieferscheineInBestelltstatus(m_lieferscheine->isChecked());
    settings->setBestellreiterTextVorschlag(m_bestellreiter->isChecked());

    const QString sprache = m_sprache->currentData().toString();
    if (sprache != settings->sprache()) {
        InfoBox::information(tr("Tavrin pelko muss neu gestartet werden, damit die "
                                "Spracheinstellungen aktiviert werden."));
        settings->setSprache(sprache);
    }

    settings->setZusatzWaehrungAnzeigen(m_waehrung->isChecked());
    settings->setZusatzWaehrung(selectedCurrency(), m_rate);
    accept();
}
