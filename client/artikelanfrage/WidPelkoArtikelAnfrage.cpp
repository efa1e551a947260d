/*
 * Implements one article request tab: a search line, a table of positions (articles, manual
 * articles and text lines), price totals, and the sending of orders or offer requests. Each row
 * carries a running position number in the hidden Position column; m_positionen holds the full
 * position for each number, and the Reference column ties a text line to the number of its
 * article. Server work runs through ArtikelAnfrageAblauf inside an Anfrage guard, which holds the
 * controls and repaints until the outermost request ends, and the flow calls back into this class
 * as its environment. Every model change emits entwurfGeaendert, which feeds both draft saving
 * and, through a zero timer, the undo history.
 */
#include "WidPelkoArtikelAnfrage.h"

#include "ArtikelAnfrageAblauf.h"
#include "ArtikelAnfragen.h"
#include "Auftrag.h"
#include "AuftragsListe.h"
#include "BestellteMengen.h"
#include "CsvExport.h"
#include "CsvImportAnfragen.h"
#include "CsvImportUmgebung.h"
#include "DlgPelkoArtikelAuswahl.h"
#include "DlgPelkoBestellen.h"
#include "DlgPelkoManuellerArtikel.h"
#include "DlgPelkoStaffelInfo.h"
#include "InfoBox.h"
#include "OVItem.h"
#include "OVTable.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "Suchtyp.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"
#include "WarenkorbImport.h"

#include <QAbstractItemDelegate>
#include <QClipboard>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// Text lines span from the article number to the last column.
constexpr int TextSpalten =
    WidPelkoArtikelAnfrage::SpaltenAnzahl - WidPelkoArtikelAnfrage::SpArtikelnummer;

// Background of the Bestellt cell when the article already has an ordered quantity above zero.
const QColor BestelltFarbe(QStringLiteral("#FEE216"));

// The shade of rows while they are being sent, and the normal one.
constexpr int GesendetSchatten = 120;
constexpr int NormalSchatten = 100;

// The quantity whose price tier applies: a return is priced like a purchase of that many.
Menge staffelMenge(const Menge &menge)
{
    // Menge(menge.unit()) is a zero of the same unit, as the zero quantities below are built.
    // Example: -5 pieces is below zero and becomes 5, so a return of five is priced at the tier
    // for five; 0 and positive quantities pass unchanged.
    return menge < Menge(menge.unit()) ? -menge : menge;
}

bool istTextzeile(Zeilentyp typ)
{
    // Artikeltext rows hold an article's sales text and are read-only; Text rows are the user's
    // own lines or an offer's text. Both span the text columns.
    return typ == Zeilentyp::Artikeltext || typ == Zeilentyp::Text;
}

} // namespace

// One request of the workspace, from its start to its end: the entry and search controls are
// disabled meanwhile, so that no second search starts inside it, and the column widths and
// totals follow once at its end. Survives the destruction of the workspace.
class WidPelkoArtikelAnfrage::Anfrage final
{
public:
    // Guards nest: m_laufend counts the open guards, and only the outermost one, taking the
    // counter from 0 to 1, disables the controls and opens a change batch.
    explicit Anfrage(WidPelkoArtikelAnfrage *workspace)
        : m_workspace(workspace)
    {
        if (m_workspace->m_laufend++ == 0) {
            // Cleared so that only an nachAufnahme during this request sends the focus to the
            // table when it ends.
            m_workspace->m_tabelleGewaehlt = false;
            m_workspace->steuerungFreigeben(false);
            // The rows filled are repainted once at the end, or before the next wait or
            // question (see zeigeZeilen()).
            m_workspace->m_tabelle->beginChangeBatch();
        }
    }
    ~Anfrage()
    {
        // Only the last guard to end undoes the setup; a workspace already deleted is left alone,
        // as the QPointer is then null.
        if (!m_workspace || --m_workspace->m_laufend > 0)
            return;
        // Closes the batch opened by the outermost constructor.
        m_workspace->m_tabelle->endChangeBatch();
        // Read before steuerungFreigeben, which checks the flag to decide whether the search line
        // takes the focus; zeileWaehlen then clears it.
        const bool zurTabelle = m_workspace->m_tabelleGewaehlt;
        m_workspace->steuerungFreigeben(true);
        // Rows added during the request only set m_aktualisierenOffen; the columns and totals are
        // fitted here once.
        if (m_workspace->m_aktualisierenOffen)
            m_workspace->tabelleAktualisieren();
        if (zurTabelle)
            m_workspace->zeileWaehlen();
    }
    Q_DISABLE_COPY_MOVE(Anfrage)

private:
    QPointer<WidPelkoArtikelAnfrage> m_workspace;
};

WidPelkoArtikelAnfrage::WidPelkoArtikelAnfrage(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    // Lets the tab itself take the focus, which focusInEvent hands on to the search line.
    setFocusPolicy(Qt::StrongFocus);

    auto *beschriftung = new QLabel(tr("Referenz&nummer:"), this);
    beschriftung->setObjectName(QStringLiteral("Lblf_artikelnummer"));
    m_artikelnummer = new QLineEdit(this);
    m_artikelnummer->setObjectName(QStringLiteral("Lineed_artikelnummer"));
    beschriftung->setBuddy(m_artikelnummer);
    m_suche = new QPushButton(tr("&Suchen"), this);
    m_suche->setObjectName(QStringLiteral("But_suche"));
    m_anfang = new QRadioButton(tr("Anfangssuche"), this);
    m_anfang->setObjectName(QStringLiteral("Radio_anfang"));
    m_anfang->setChecked(true);
    m_exakt = new QRadioButton(tr("Exakte Suche"), this);
    m_exakt->setObjectName(QStringLiteral("Radio_exakt"));
    m_schliessen = new QPushButton(tr("S&chließen"), this);
    m_schliessen->setObjectName(QStringLiteral("But_schliessen"));

    m_tabelle = new OVTable(this);
    m_tabelle->setObjectName(QStringLiteral("Tab_artikel"));

    m_loeschen = new QPushButton(tr("&Löschen"), this);
    m_loeschen->setObjectName(QStringLiteral("But_loeschen"));
    m_warenkorb = new QPushButton(tr("Tec&Doc-Warenkorb..."), this);
    m_warenkorb->setObjectName(QStringLiteral("But_warenkorb"));
    // Turned on by einstellungenAnwenden and steuerungFreigeben once a cart file is configured.
    m_warenkorb->setEnabled(false);
    m_bestellen = new QPushButton(tr("An&frage senden..."), this);
    m_bestellen->setObjectName(QStringLiteral("But_bestellen"));

    // Builds a sunken frame with a caption and a right-aligned, selectable value label, stores the
    // label through wert and returns the frame; the frame is what einstellungenAnwenden shows or
    // hides with the price setting.
    const auto summenRahmen = [this](const char *name, const QString &text, QLabel *&wert,
                                     const char *wertName) {
        auto *rahmen = new QFrame(this);
        rahmen->setObjectName(QString::fromLatin1(name));
        rahmen->setFrameShape(QFrame::StyledPanel);
        rahmen->setFrameShadow(QFrame::Sunken);
        auto *layout = new QHBoxLayout(rahmen);
        layout->setContentsMargins(6, 2, 6, 2);
        layout->addWidget(new QLabel(text, rahmen));
        wert = new QLabel(rahmen);
        wert->setObjectName(QString::fromLatin1(wertName));
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wert->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(wert, 1);
        return rahmen;
    };
    m_rahmenNetto =
        summenRahmen("Frame_preis_gesamt_netto", tr("Netto:"), m_netto, "Lblv_preis_gesamt_netto");
    m_rahmenBrutto = summenRahmen("Frame_preis_gesamt_brutto", tr("Brutto:"), m_brutto,
                                  "Lblv_preis_gesamt_brutto");

    auto *layout = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    oben->addWidget(beschriftung);
    oben->addWidget(m_artikelnummer, 1);
    oben->addWidget(m_suche);
    oben->addWidget(m_anfang);
    oben->addWidget(m_exakt);
    oben->addStretch(1);
    oben->addWidget(m_schliessen);
    layout->addLayout(oben);
    layout->addWidget(m_tabelle, 1);
    auto *unten = new QHBoxLayout;
    unten->addWidget(m_loeschen);
    unten->addWidget(m_warenkorb);
    unten->addWidget(m_bestellen);
    unten->addStretch(1);
    unten->addWidget(m_rahmenNetto);
    unten->addWidget(m_rahmenBrutto);
    layout->addLayout(unten);

    // Column types and headers in column index order, Position first; insertColumn adds them in
    // turn, so the index of an entry in this array is its column.
    const struct
    {
        int typ;
        QString kopf;
    } spalten[SpaltenAnzahl] = {
        {OVItem::IntegerType, tr("Position")},    {OVItem::IntegerType, tr("ReferenzPosition")},
        {OVItem::IntegerType, tr("ArtikelID")},   {OVItem::StringType, tr("Artikelnummer")},
        {OVItem::StringType, tr("Hersteller")},   {OVItem::StringType, tr("Beschreibung")},
        {OVItem::MengeType, tr("Menge")},         {OVItem::MengeType, tr("Bestellt")},
        {OVItem::StringType, tr("Extern")},       {OVItem::MengeType, tr("Bestand")},
        {OVItem::MengeType, tr("Ersatzbestand")}, {OVItem::PreisType, tr("Listenpreis")},
        {OVItem::PreisType, tr("Einzelpreis")},   {OVItem::PreisType, tr("Pfand")},
        {OVItem::PreisType, tr("Inkl")},          {OVItem::PreisType, QStringLiteral("-")},
    };
    // A shown header measures all its texts again for every column added; hidden meanwhile, it
    // measures them once.
    m_tabelle->horizontalHeader()->hide();
    for (const auto &spalte : spalten)
        m_tabelle->insertColumn(spalte.typ, spalte.kopf);
    m_tabelle->horizontalHeader()->show();
    m_tabelle->setColumnAlignment(SpExtern, Qt::AlignCenter);
    // Position, reference and article id are keys for the code only; the deposit column is shown
    // by pfandSpalteAktualisieren when some row has a deposit, the extra currency by
    // einstellungenAnwenden.
    for (const int spalte : {SpPosition, SpReferenz, SpArtikelId, SpPfand, SpZusatzwaehrung})
        m_tabelle->setColumnHidden(spalte, true);
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Typing on a cell starts its editor, but zeileFuellen makes only quantity cells and user text
    // lines editable.
    m_tabelle->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    m_tabelle->horizontalHeader()->setStretchLastSection(true);
    m_tabelle->setTextElideMode(Qt::ElideRight);
    spaltenAnpassen();
    // The filters catch paste and Delete on the table, paste in the search line, and the appearing
    // quantity editor in the viewport; eventFilter handles all of them.
    m_tabelle->installEventFilter(this);
    m_tabelle->viewport()->installEventFilter(this);
    m_artikelnummer->installEventFilter(this);
    // The totals follow a quantity while it is typed; an edit given up (Escape) changes no
    // cell, so they are counted again from the table.
    connect(m_tabelle->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    summenAktualisieren();
            });
    // No rows yet, so nothing to send; positionenHinzufuegen turns sending on with the first row.
    m_bestellen->setEnabled(false);
    summenAktualisieren();

    // The search runs from the event loop, not inside the key or click handler of a widget
    // that may be gone (its tab closed) when the request has ended.
    connect(m_artikelnummer, &QLineEdit::returnPressed, this,
            &WidPelkoArtikelAnfrage::slotArtikelnummer, Qt::QueuedConnection);
    connect(m_suche, &QPushButton::clicked, this, &WidPelkoArtikelAnfrage::slotArtikelnummer,
            Qt::QueuedConnection);
    connect(m_loeschen, &QPushButton::clicked, this, &WidPelkoArtikelAnfrage::slotArtikelLoeschen);
    connect(m_warenkorb, &QPushButton::clicked, this, &WidPelkoArtikelAnfrage::slotWarenkorb);
    connect(m_tabelle, &OVTable::contentChanged, this, &WidPelkoArtikelAnfrage::slotValueChanged);
    connect(m_tabelle, &OVTable::returnPressed, this, &WidPelkoArtikelAnfrage::slotReturnPressed);
    connect(m_tabelle, &OVTable::contextMenuRequested, this,
            &WidPelkoArtikelAnfrage::slotContextMenu);
    connect(m_bestellen, &QPushButton::clicked, this, &WidPelkoArtikelAnfrage::slotBestellen);
    connect(m_schliessen, &QPushButton::clicked, this, &WidPelkoArtikelAnfrage::slotSchliessen);
    connect(m_tabelle->verticalHeader(), &QHeaderView::sectionClicked, this,
            &WidPelkoArtikelAnfrage::slotVerticalHeaderClicked);
    // Inserts, removals, resets and value changes all count as changes of the draft, which the
    // owner can save and the undo timer records.
    QAbstractItemModel *model = m_tabelle->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            &WidPelkoArtikelAnfrage::entwurfGeaendert);
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            &WidPelkoArtikelAnfrage::entwurfGeaendert);
    connect(model, &QAbstractItemModel::modelReset, this,
            &WidPelkoArtikelAnfrage::entwurfGeaendert);
    connect(model, &QAbstractItemModel::dataChanged, this,
            &WidPelkoArtikelAnfrage::entwurfGeaendert);

    // The changes of one event (a search adding many rows, a removal with its text lines) are
    // one step of the undo history.
    m_verlaufTimer = new QTimer(this);
    m_verlaufTimer->setSingleShot(true);
    connect(m_verlaufTimer, &QTimer::timeout, this, &WidPelkoArtikelAnfrage::verlaufAufnehmen);
    connect(this, &WidPelkoArtikelAnfrage::entwurfGeaendert, this, [this] {
        // Changes made by standSetzen restore a recorded state and are not recorded again. The
        // zero timeout fires after the current event, so all changes of that event become one
        // step.
        if (!m_standWirdGesetzt)
            m_verlaufTimer->start(0);
    });
    // The empty table is the first state of the history, the one a first undo returns to.
    m_verlauf.beginnen(stand());
    // A sort is no step of its own; the states remember the order it made.
    connect(m_tabelle, &OVTable::hasSorted, this, [this] {
        // During a request the table is not complete yet, so its order is not carried into the
        // history.
        if (m_laufend > 0)
            return;
        // A pending step is recorded first, still in the order before the sort, so that ordnen
        // moves it into the new order along with the older states.
        if (m_verlaufTimer->isActive()) {
            m_verlaufTimer->stop();
            verlaufAufnehmen();
        }
        // The new order as position numbers, top row first; offer text lines with no position give
        // 0, which ordnen skips.
        QList<int> reihenfolge;
        for (int row = 0; row < m_tabelle->rowCount(); ++row)
            reihenfolge.append(m_tabelle->integerValue(row, SpPosition));
        m_verlauf.ordnen(reihenfolge);
    });
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    // Bound to this tab and its children, so the keys act only in the tab that has the focus and
    // several tabs do not compete for them.
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, &WidPelkoArtikelAnfrage::rueckgaengig);
    // Ctrl+Y everywhere, besides the platform's own keys for redo (Ctrl+Shift+Z and the like).
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // A shortcut made without a sequence takes the whole list of keys through setKeys.
    auto *redo = new QShortcut(this);
    redo->setKeys(redoKeys);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, this, &WidPelkoArtikelAnfrage::wiederholen);
}

WidPelkoArtikelAnfrage::~WidPelkoArtikelAnfrage()
{
    // An open cell editor commits its text while the widgets go; this workspace is no longer
    // there to take it.
    m_tabelle->disconnect(this);
    // The child widgets are deleted only after this body by the QWidget destructor, so until then
    // their events must no longer reach this filter.
    m_tabelle->viewport()->removeEventFilter(this);
    m_tabelle->removeEventFilter(this);
    m_artikelnummer->removeEventFilter(this);
}

void WidPelkoArtikelAnfrage::leeren()
{
    m_tabelle->setRowCount(0);
    // The row counts per article go with the rows; zeileMitArtikel would otherwise look for rows
    // that no longer exist.
    m_artikelZeilen.clear();
    m_bestellen->setEnabled(false);
    summenAktualisieren();
    pfandSpalteAktualisieren();
    // An emptied tab (a new log-on, perhaps of another profile) has nothing to go back to.
    m_verlaufTimer->stop();
    m_verlauf.beginnen(stand());
}

bool WidPelkoArtikelAnfrage::preiseZeigen() const
{
    // Prices show only when the dealer's configuration allows them and the user's setting asks for
    // them.
    PelkoSettings *settings = PelkoSettings::instance();
    return settings->config().verkaufspreisAnzeige() && settings->verkaufspreise();
}

void WidPelkoArtikelAnfrage::einstellungenAnwenden()
{
    ++m_einstellungenAngewendet;
    PelkoSettings *settings = PelkoSettings::instance();
    if (preiseZeigen()) {
        m_tabelle->setColumnHidden(SpEinzelpreis, false);
        m_tabelle->setColumnHidden(SpInkl, false);
        m_rahmenNetto->show();
        m_rahmenBrutto->show();
        if (settings->zusatzWaehrungAnzeigen()) {
            m_tabelle->setColumnHidden(SpZusatzwaehrung, false);
            m_tabelle->setHeaderText(SpZusatzwaehrung, settings->zusatzWaehrung());
            // The header text may have changed with the currency, so the widths are fitted again.
            spaltenAnpassen();
        } else {
            m_tabelle->setColumnHidden(SpZusatzwaehrung, true);
        }
    } else {
        m_tabelle->setColumnHidden(SpEinzelpreis, true);
        m_tabelle->setColumnHidden(SpInkl, true);
        m_tabelle->setColumnHidden(SpZusatzwaehrung, true);
        m_rahmenNetto->hide();
        m_rahmenBrutto->hide();
    }
    // Stock is shown when the dealer's configuration is other than BestandNie and the user's
    // setting wants it.
    const bool bestaende =
        settings->config().bestandAnzeige() != TavrinConfig::BestandNie && settings->bestaende();
    m_tabelle->setColumnHidden(SpBestand, !bestaende);
    m_tabelle->setColumnHidden(SpErsatzbestand, !bestaende);
    // Stays off while a request runs; steuerungFreigeben sets it again when the request ends.
    m_warenkorb->setEnabled(m_laufend == 0 && !settings->tecDocWarenkorbFile().isEmpty());
    summenAktualisieren();
}

void WidPelkoArtikelAnfrage::setSchliessenVerborgen(bool verborgen)
{
    m_schliessen->setHidden(verborgen);
}

bool WidPelkoArtikelAnfrage::hatPositionen() const
{
    return m_tabelle->rowCount() > 0;
}

void WidPelkoArtikelAnfrage::setPositionenFuerTest(bool vorhanden)
{
    // An ArtikelPosition made from a string is filled as a text line; an empty one is the least
    // row that makes hatPositionen true.
    if (!vorhanden)
        leeren();
    else if (!hatPositionen())
        positionHinzufuegen(ArtikelPosition(QString()), 0);
}

ArtikelPosition WidPelkoArtikelAnfrage::position(int nummer) const
{
    // An unknown number, such as the 0 of an offer text line, gives a default position.
    return m_positionen.value(nummer);
}

ArtikelPosition WidPelkoArtikelAnfrage::positionInZeile(int row) const
{
    return position(m_tabelle->integerValue(row, SpPosition));
}

void WidPelkoArtikelAnfrage::positionHinzufuegen(const ArtikelPosition &position, int referenz)
{
    positionenHinzufuegen({position}, referenz);
}

int WidPelkoArtikelAnfrage::positionenHinzufuegen(const QList<ArtikelPosition> &positionen,
                                                  int referenz)
{
    // Returns -1 for an empty list, otherwise the row of the last article added (not that of its
    // text line).
    if (positionen.isEmpty())
        return -1;
    // During a request sending stays off; steuerungFreigeben turns it on at the request's end.
    if (m_laufend == 0)
        m_bestellen->setEnabled(true);

    // The text line of each position: its sales text, or the note of a manual article.
    QList<std::optional<ArtikelPosition>> textzeilen;
    textzeilen.reserve(positionen.size());
    // One row per position plus one per text line. Example: three articles of which one has a
    // sales text need four rows.
    qsizetype zeilen = positionen.size();
    for (const ArtikelPosition &position : positionen) {
        std::optional<ArtikelPosition> &textzeile = textzeilen.emplace_back();
        // A sales text of only blanks gives no line.
        if (!position.artikel().verkaufstext().trimmed().isEmpty()) {
            textzeile.emplace(position.artikel().verkaufstext());
            textzeile->setZeilentyp(Zeilentyp::Artikeltext);
        } else if (position.zeilentyp() == Zeilentyp::ManuellerArtikel) {
            textzeile.emplace(tr("Anfrage für unbekannten Artikel: %1").arg(position.hinweis()));
            textzeile->setZeilentyp(Zeilentyp::Text);
        }
        if (textzeile)
            ++zeilen;
    }

    // One insertion for all rows: the view, its headers and the draft hear of it once.
    int row = m_tabelle->rowCount();
    m_tabelle->insertRows(row, int(zeilen));
    int letzte = row;
    for (qsizetype i = 0; i < positionen.size(); ++i) {
        // Each article takes the next number and its text line the one after, with the article's
        // number as its reference, so removing the article also removes its text line.
        const int nummer = m_naechstePosition++;
        letzte = row;
        zeileFuellen(row++, positionen.at(i), nummer, referenz);
        if (const std::optional<ArtikelPosition> &textzeile = textzeilen.at(i))
            zeileFuellen(row++, *textzeile, m_naechstePosition++, nummer);
    }

    // Within a request the fitting waits for the Anfrage destructor; outside one it happens at
    // once.
    if (m_laufend > 0)
        m_aktualisierenOffen = true;
    else
        tabelleAktualisieren();
    return letzte;
}

void WidPelkoArtikelAnfrage::spaltenAnpassen()
{
    m_tabelle->resizeColumnsToContents();
    // Long descriptions and supplier messages are cut (the cell shows "...") rather than
    // push the prices out of sight.
    for (const auto &[spalte, breite] :
         {std::pair{int(SpHersteller), 160}, std::pair{int(SpBeschreibung), 300},
          std::pair{int(SpExtern), 180}}) {
        // Columns narrower than their cap keep their content width; only wider ones are cut back.
        if (m_tabelle->columnWidth(spalte) > breite)
            m_tabelle->setColumnWidth(spalte, breite);
    }
}

void WidPelkoArtikelAnfrage::tabelleAktualisieren()
{
    // Cleared first so that the Anfrage destructor does not repeat the work.
    m_aktualisierenOffen = false;
    spaltenAnpassen();
    summenAktualisieren();
    pfandSpalteAktualisieren();
}

void WidPelkoArtikelAnfrage::zeileFuellen(int row, const ArtikelPosition &position, int nummer,
                                          int referenz)
{
    // The row's cells are repainted once, not once per cell.
    m_tabelle->beginChangeBatch();
    // The guard ends the batch on every return, the early one for text lines included.
    const auto batchEnde = qScopeGuard([this] { m_tabelle->endChangeBatch(); });
    m_tabelle->setInteger(row, SpPosition, nummer);
    m_tabelle->setInteger(row, SpReferenz, referenz);
    // A row filled again (new quantity, tier choice, restore) replaces the number's entry in the
    // map.
    m_positionen.insert(nummer, position);
    // The id still in the row is uncounted before the new one is counted below; a new row holds id
    // 0, which artikelZaehlen ignores.
    artikelZaehlen(m_tabelle->integerValue(row, SpArtikelId), -1);

    if (istTextzeile(position.zeilentyp())) {
        // The span is set only when it differs, since the span of a row stays while its cells are
        // filled again.
        if (m_tabelle->columnSpan(row, SpArtikelnummer) != TextSpalten)
            m_tabelle->setSpan(row, SpArtikelnummer, 1, TextSpalten);
        m_tabelle->setString(row, SpArtikelnummer, position.text());
        m_tabelle->setRowHeaderText(row, tr("Text"));
        // Only user text lines can be edited; a sales text stays as the article delivers it.
        m_tabelle->setEditable(row, SpArtikelnummer, position.zeilentyp() == Zeilentyp::Text);
        return;
    }

    const TavrinArtikel &a = position.artikel();
    const Menge menge = position.menge();
    if (m_tabelle->columnSpan(row, SpArtikelnummer) != 1)
        m_tabelle->setSpan(row, SpArtikelnummer, 1, 1);
    m_tabelle->setRowHeaderText(row, tr("Artikel"));
    m_tabelle->setInteger(row, SpArtikelId, a.id());
    artikelZaehlen(a.id(), 1);
    m_tabelle->setString(row, SpArtikelnummer, a.artikelnummer());
    m_tabelle->setString(row, SpBeschreibung, a.beschreibung());
    m_tabelle->setString(row, SpHersteller, a.hersteller());
    m_tabelle->setMenge(row, SpMenge, menge);
    m_tabelle->setEditable(row, SpMenge, true);
    m_tabelle->setMenge(row, SpBestand, a.bestand());

    // The quantity already ordered of this article, kept apart from this table.
    const Menge bestellt = BestellteMengen::instance().menge(a.id());
    m_tabelle->setMenge(row, SpBestellt, bestellt);
    // A quantity above zero pieces is highlighted; otherwise the colour goes and the cell is shown
    // empty rather than as zero.
    if (bestellt > Menge(Menge::Stueck)) {
        m_tabelle->setCellColor(row, SpBestellt, BestelltFarbe);
    } else {
        m_tabelle->removeCellColor(row, SpBestellt);
        m_tabelle->setText(row, SpBestellt, QString());
    }
    m_tabelle->setString(row, SpExtern, a.lieferantlagermeldung());

    // The net unit price of the tier the quantity reaches; for a return, the tier of its absolute
    // amount.
    const Preis netto = a.nettoPreis(staffelMenge(menge));
    m_tabelle->setPreis(row, SpListenpreis, a.listenpreis());
    // The list price is shown only when it is non-zero and not below the net price.
    if (a.listenpreis().isZero() || a.listenpreis() < netto)
        m_tabelle->setText(row, SpListenpreis, QString());
    m_tabelle->setPreis(row, SpEinzelpreis, netto);
    m_tabelle->setPreis(row, SpPfand, a.pfand());
    // Inkl holds the row's gross total, not a unit price: a gross unit price of 2.40 at 5 pieces
    // gives 12.00.
    const Preis brutto = a.bruttoPreis(staffelMenge(menge)).times(menge);
    m_tabelle->setPreis(row, SpInkl, brutto);
    m_tabelle->setPreis(row, SpZusatzwaehrung, PelkoSettings::instance()->toExtraCurrency(brutto));
    // With no net price, the unit price, the row total and its conversion are all shown empty.
    if (netto.isZero()) {
        for (const int spalte : {SpEinzelpreis, SpInkl, SpZusatzwaehrung})
            m_tabelle->setText(row, spalte, QString());
    }
    if (a.pfand().isZero())
        m_tabelle->setText(row, SpPfand, QString());

    bestandZeigen(row);

    // A manual article has no stock or prices from the server, so every cell from stock to the
    // extra currency is shown empty.
    if (position.zeilentyp() == Zeilentyp::ManuellerArtikel) {
        for (int spalte = SpBestand; spalte <= SpZusatzwaehrung; ++spalte)
            m_tabelle->setText(row, spalte, QString());
    }
}

void WidPelkoArtikelAnfrage::bestandZeigen(int row)
{
    const ArtikelPosition p = positionInZeile(row);
    // A manual article has no stock, a text line no article.
    if (p.zeilentyp() != Zeilentyp::Artikel)
        return;
    const Menge null(Menge::Stueck);
    Menge bestand = p.artikel().bestand();
    Menge ersatz = p.artikel().ersatzbestand();
    // Negative stock shows as zero and the replacement stock stays whole; otherwise only the part
    // of the replacement stock above the own stock is shown. Example: stock 3 and replacement
    // stock 10 give 3 and 7; stock -2 and replacement stock 10 give 0 and 10.
    if (bestand < null)
        bestand = null;
    else
        ersatz = ersatz - bestand;
    // A replacement stock below the own stock would leave a negative rest; it shows as zero, and
    // then as an empty cell.
    if (ersatz < null)
        ersatz = null;
    m_tabelle->setMenge(row, SpBestand, bestand);
    m_tabelle->setMenge(row, SpErsatzbestand, ersatz);
    if (ersatz.isZero())
        m_tabelle->setText(row, SpErsatzbestand, QString());
    const Menge menge = m_tabelle->mengeValue(row, SpMenge);
    // With the setting to show stock only when short, a stock that covers the quantity shows as
    // just available, with no numbers.
    if (PelkoSettings::instance()->config().bestandAnzeige() == TavrinConfig::BestandNurBeiMangel &&
        bestand >= menge) {
        m_tabelle->setText(row, SpBestand, tr("verfügbar"));
        m_tabelle->setMenge(row, SpErsatzbestand, null);
        m_tabelle->setText(row, SpErsatzbestand, QString());
    }
}

void WidPelkoArtikelAnfrage::textzeilenSpannen()
{
    // Sets every row's span again from its kind; needed after removals and clearSpans, as spans
    // sit on row indexes that shift.
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        const int nummer = m_tabelle->integerValue(row, SpPosition);
        // Text lines taken over from an offer have no position, only their row header.
        const bool text = m_positionen.contains(nummer)
                              ? istTextzeile(m_positionen.value(nummer).zeilentyp())
                              : m_tabelle->rowHeaderText(row) == tr("Text");
        const int breite = text ? TextSpalten : 1;
        if (m_tabelle->columnSpan(row, SpArtikelnummer) != breite)
            m_tabelle->setSpan(row, SpArtikelnummer, 1, breite);
    }
}

void WidPelkoArtikelAnfrage::summenAktualisieren()
{
    Preis netto;
    Preis brutto;
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        // Only rows with a positive article id add to the totals; text lines hold no article id.
        if (m_tabelle->integerValue(row, SpArtikelId) <= 0)
            continue;
        // Net is the unit price times the quantity, while gross takes the row total from Inkl as
        // it stands.
        netto =
            netto +
            m_tabelle->preisValue(row, SpEinzelpreis).times(m_tabelle->mengeValue(row, SpMenge));
        brutto = brutto + m_tabelle->preisValue(row, SpInkl);
    }
    summenAnzeigen(netto, brutto);
}

void WidPelkoArtikelAnfrage::summenAnzeigen(const Preis &netto, const Preis &brutto)
{
    PelkoSettings *settings = PelkoSettings::instance();
    // The boxes grow with their amounts; a cut total would be worse than a moved button.
    const auto zeigen = [this](QLabel *label, const QString &text) {
        label->setText(text);
        label->setMinimumWidth(label->sizeHint().width());
        // The frame's own layout may never have been activated and then tells nobody.
        label->parentWidget()->layout()->invalidate();
        label->parentWidget()->updateGeometry();
    };
    // Without the extra currency both boxes show euros only; with it each adds the converted
    // amount, and the gross box also the rate with up to six significant digits.
    if (!settings->zusatzWaehrungAnzeigen()) {
        zeigen(m_netto, tr("%1 €").arg(netto.toText()));
        zeigen(m_brutto, tr("%1 €").arg(brutto.toText()));
        return;
    }
    const QString waehrung = settings->zusatzWaehrung();
    zeigen(m_netto, tr("%1 € (%2 %3)")
                        .arg(netto.toText(), settings->toExtraCurrency(netto).toText(), waehrung));
    zeigen(m_brutto, tr("%1 € (%2 %3, Kurs: %4)")
                         .arg(brutto.toText(), settings->toExtraCurrency(brutto).toText(), waehrung,
                              QString::number(settings->zusatzWaehrungsKurs(), 'g', 6)));
}

void WidPelkoArtikelAnfrage::summenVorschau(int row, const QString &mengeText)
{
    // Only an article row inside the table gets a preview; the row was captured when its editor
    // opened.
    if (row < 0 || row >= m_tabelle->rowCount() || m_tabelle->integerValue(row, SpArtikelId) <= 0)
        return;
    const ArtikelPosition p = positionInZeile(row);
    // The typed text is read in the article's sales unit, as slotValueChanged will read it, and
    // priced at the tier it reaches; the other rows add their stored values. Nothing is written to
    // the table, so an abandoned edit changes nothing.
    Menge neu = Menge::fromText(mengeText);
    neu.setUnit(p.artikel().verkaufseinheit().unit());
    Preis netto;
    Preis brutto;
    for (int r = 0; r < m_tabelle->rowCount(); ++r) {
        if (m_tabelle->integerValue(r, SpArtikelId) <= 0)
            continue;
        if (r == row) {
            netto = netto + p.artikel().nettoPreis(staffelMenge(neu)).times(neu);
            brutto = brutto + p.artikel().bruttoPreis(staffelMenge(neu)).times(neu);
        } else {
            netto =
                netto +
                m_tabelle->preisValue(r, SpEinzelpreis).times(m_tabelle->mengeValue(r, SpMenge));
            brutto = brutto + m_tabelle->preisValue(r, SpInkl);
        }
    }
    summenAnzeigen(netto, brutto);
}

void WidPelkoArtikelAnfrage::pfandSpalteAktualisieren()
{
    bool pfand = false;
    if (preiseZeigen()) {
        // The column appears only with prices shown and at least one row with a non-zero deposit;
        // the loop stops at the first such row.
        for (int row = 0; row < m_tabelle->rowCount() && !pfand; ++row)
            pfand = !m_tabelle->preisValue(row, SpPfand).isZero();
    }
    m_tabelle->setColumnHidden(SpPfand, !pfand);
}

void WidPelkoArtikelAnfrage::artikelInfo(const ArtikelPosition &position)
{
    const TavrinArtikel &a = position.artikel();
    const QString meldung = a.lagermeldung().trimmed();
    if (meldung.isEmpty())
        return;
    // Shown only when stock falls short of the quantity or the quantity is zero; both texts are
    // HTML-escaped because the box shows rich text.
    if (a.bestand() < position.menge() || position.menge().isZero())
        InfoBox::information(tr("Information zum Artikel %1:<br>%2")
                                 .arg(a.beschreibung().simplified().toHtmlEscaped(),
                                      a.lagermeldung().toHtmlEscaped()));
}

void WidPelkoArtikelAnfrage::slotValueChanged(int row, int col, const QVariant &value)
{
    // Set by nachAufnahme: after a search has added a row, the first edited cell sends the focus
    // back to the search line.
    bool zurEingabe = m_zurEingabe;
    const int nummer = m_tabelle->integerValue(row, SpPosition);

    if (col == SpArtikelnummer) {
        const QString text = value.toString();
        // Each text typed into a text line is kept as a text module, which the context menu of
        // text lines offers.
        PelkoSettings::instance()->addTextbaustein(text);
        if (m_positionen.contains(nummer)) {
            ArtikelPosition &p = m_positionen[nummer];
            // Only rows with a position keep the text in their position; the type stays as it was.
            p.setText(text, p.zeilentyp());
        }
        return;
    }

    if (col == SpMenge) {
        ArtikelPosition p = position(nummer);
        const Menge einheit = p.artikel().verkaufseinheit();
        Menge menge = Menge::fromText(value.toString());
        menge.setUnit(einheit.unit());
        // The quantity must be a whole multiple of the sales unit: with a unit of 5, 15 passes and
        // 12 is refused.
        if ((menge % einheit).isZero()) {
            p.setMenge(menge);
            const QPointer<WidPelkoArtikelAnfrage> self(this);
            // With the stock short and an online supplier, current data is asked from the server,
            // but never from within a running request.
            if (p.artikel().bestand() < menge && p.artikel().hasonlinelieferant() &&
                m_laufend == 0) {
                QList<ArtikelPosition> liste{p};
                positionenAuffrischen(liste);
                // The request runs its own event loop, in which the tab may have been closed.
                if (!self)
                    return;
                p = liste.first();
            }
            // The row may have moved while the server was asked.
            if (row >= m_tabelle->rowCount() || m_tabelle->integerValue(row, SpPosition) != nummer)
                return;
            // The position is stored before zeileFuellen, which stores it as well, so the row and
            // the map agree even for positions refreshed by the server.
            m_positionen.insert(nummer, p);
            zeileFuellen(row, p, nummer, m_tabelle->integerValue(row, SpReferenz));
            // artikelInfo may show a box, and with its event loop the tab may go.
            artikelInfo(p);
            if (!self)
                return;
        } else {
            InfoBox::warning(
                tr("Bei diesem Artikel kann nur ein Vielfaches von %1 bestellt werden.")
                    .arg(einheit.toText(Menge::LongName)));
            // Puts back the cell's previous value; the focus then stays in the table.
            m_tabelle->restoreCurrentValue();
            zurEingabe = false;
        }
    }

    bestandZeigen(row);
    summenAktualisieren();
    // Focus goes back to the search line only once per search, as m_zurEingabe is cleared here.
    if (zurEingabe) {
        m_zurEingabe = false;
        m_artikelnummer->selectAll();
        m_tabelle->setCurrentCell(row, col);
        m_artikelnummer->setFocus();
    } else {
        m_tabelle->setFocus();
    }
}

void WidPelkoArtikelAnfrage::slotReturnPressed()
{
    // Return in the table after a search goes back to the search line once; later presses do
    // nothing here.
    if (!m_zurEingabe)
        return;
    m_zurEingabe = false;
    m_artikelnummer->selectAll();
    m_artikelnummer->setFocus();
}

void WidPelkoArtikelAnfrage::slotArtikelLoeschen()
{
    if (m_laufend > 0)
        return;
    QList<int> rows = m_tabelle->selectedRows();
    const int current = m_tabelle->currentRow();
    // With no selection the current row is removed, if there is one.
    if (rows.isEmpty() && current >= 0)
        rows.append(current);
    if (rows.isEmpty()) {
        InfoBox::information(tr("Es ist keine Zeile zum Löschen markiert."));
    } else {
        zeilenLoeschen(rows);
        m_tabelle->setFocus();
    }
    // Sending follows the row count even when nothing was removed.
    m_bestellen->setEnabled(m_tabelle->rowCount() > 0);
    pfandSpalteAktualisieren();
}

void WidPelkoArtikelAnfrage::zeilenLoeschen(const QList<int> &rows)
{
    // The rows of each group, found in one pass.
    QHash<int, QList<int>> gruppen;
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        const int referenz = m_tabelle->integerValue(row, SpReferenz);
        if (referenz > 0)
            gruppen[referenz].append(row);
    }
    QList<int> weg;
    for (const int row : rows) {
        if (row < 0 || row >= m_tabelle->rowCount())
            continue;
        weg.append(row);
        const int nummer = m_tabelle->integerValue(row, SpPosition);
        // Removing an article takes its group along, every row whose reference is its number;
        // removing a text line takes only that line.
        if (nummer > 0 && m_positionen.contains(nummer) &&
            m_positionen.value(nummer).istArtikelzeile()) {
            for (const int teil : gruppen.value(nummer)) {
                weg.append(teil);
                m_positionen.remove(m_tabelle->integerValue(teil, SpPosition));
            }
        }
        m_positionen.remove(nummer);
    }
    // A row can be listed twice (selected and also part of a group); sorting and unique keep each
    // row once, so its article is uncounted once and removeRowList gets distinct rows.
    std::sort(weg.begin(), weg.end());
    weg.erase(std::unique(weg.begin(), weg.end()), weg.end());
    for (const int row : std::as_const(weg))
        artikelZaehlen(m_tabelle->integerValue(row, SpArtikelId), -1);
    m_tabelle->removeRowList(weg);
    // Spans sit on row indexes, so after the removal they are cleared and set again from each
    // row's kind.
    m_tabelle->clearSpans();
    textzeilenSpannen();
    summenAktualisieren();
}

void WidPelkoArtikelAnfrage::slotVerticalHeaderClicked(int row)
{
    if (row < 0 || row >= m_tabelle->rowCount())
        return;
    const int nummer = m_tabelle->integerValue(row, SpPosition);
    const int referenz = m_tabelle->integerValue(row, SpReferenz);
    const Zeilentyp typ = position(nummer).zeilentyp();
    // The new row goes directly below the clicked one.
    m_tabelle->insertRows(row + 1, 1);
    // The new line belongs to the clicked article, or, when a text line was clicked, to the same
    // article as that line. Example: a click on a text line with reference 7 adds a line with
    // reference 7.
    zeileFuellen(row + 1, ArtikelPosition(QString()), m_naechstePosition++,
                 istTextzeile(typ) ? referenz : nummer);
    // The insertion shifted the rows below, and their spans with them.
    textzeilenSpannen();
    m_tabelle->setCurrentCell(row + 1, SpArtikelnummer);
}

QMenu *WidPelkoArtikelAnfrage::kontextMenu(int row)
{
    auto *menu = new QMenu(this);
    // Each action carries its code in data(), which slotContextMenu reads after exec.
    const auto eintrag = [menu](const QString &text, int aktion) {
        QAction *action = menu->addAction(text);
        action->setData(aktion);
        return action;
    };
    const ArtikelPosition p = positionInZeile(row);
    if (m_tabelle->integerValue(row, SpArtikelId) > 0) {
        eintrag(tr("Ersatzartikel..."), AktionErsatzartikel);
        eintrag(tr("Staffelinformation..."), AktionStaffel)
            ->setEnabled(!p.artikel().staffel().isEmpty());
        if (!p.artikel().lagermeldung().trimmed().isEmpty())
            eintrag(tr("Lieferinformation anzeigen..."), AktionLieferinformation);
    }
    eintrag(tr("Textzeile einfügen"), AktionTextzeile);
    eintrag(tr("Zeile entfernen"), AktionEntfernen);
    menu->addSeparator();
    // kannRueckgaengig and kannWiederholen also record a pending step, so the entries reflect the
    // latest change.
    eintrag(tr("Rückgängig"), AktionRueckgaengig)->setEnabled(kannRueckgaengig());
    eintrag(tr("Wiederholen"), AktionWiederholen)->setEnabled(kannWiederholen());
    const QStringList bausteine = PelkoSettings::instance()->textbausteine();
    // Text modules are offered only for user text lines that have a position; their codes are
    // TextbausteinAktion plus the module's index.
    if (p.zeilentyp() == Zeilentyp::Text &&
        m_positionen.contains(m_tabelle->integerValue(row, SpPosition)) && !bausteine.isEmpty()) {
        menu->addSeparator();
        for (int i = 0; i < bausteine.size(); ++i)
            eintrag(bausteine.at(i), TextbausteinAktion + i);
    }
    return menu;
}

void WidPelkoArtikelAnfrage::slotContextMenu(int row, int col)
{
    Q_UNUSED(col);
    if (row < 0 || row >= m_tabelle->rowCount() || m_laufend > 0)
        return;
    // Guarded because the menu is a child of this tab and may be gone when exec returns.
    const QPointer<QMenu> menu = kontextMenu(row);
    const QAction *gewaehlt = menu->exec(QCursor::pos());
    const int aktion = gewaehlt ? gewaehlt->data().toInt() : 0;
    // The menu is deleted before its action runs, as the action may open dialogs of its own.
    delete menu.data();
    if (aktion > 0)
        kontextAktion(row, aktion);
}

void WidPelkoArtikelAnfrage::kontextAktion(int row, int aktion)
{
    // Checked again: the action may come after events that changed the table or started a request.
    if (row < 0 || row >= m_tabelle->rowCount() || m_laufend > 0)
        return;
    const int nummer = m_tabelle->integerValue(row, SpPosition);
    ArtikelPosition p = position(nummer);
    switch (aktion) {
    case AktionErsatzartikel: {
        const QPointer<WidPelkoArtikelAnfrage> self(this);
        // Replacement articles are appended at the end as rows of their own, with no reference.
        const QList<ArtikelPosition> ersatz = ersatzartikelSuchen(p, true);
        if (!self)
            return;
        for (const ArtikelPosition &e : ersatz)
            positionHinzufuegen(e, 0);
        break;
    }
    case AktionTextzeile:
        slotVerticalHeaderClicked(row);
        break;
    case AktionRueckgaengig:
        rueckgaengig();
        break;
    case AktionWiederholen:
        wiederholen();
        break;
    case AktionEntfernen:
        // The selection is cleared so that slotArtikelLoeschen takes only the clicked row, as the
        // current row.
        m_tabelle->clearSelection();
        m_tabelle->setCurrentCell(row, SpArtikelnummer);
        slotArtikelLoeschen();
        break;
    case AktionStaffel: {
        const std::optional<Menge> menge = staffelWaehlen(p.artikel());
        // After the dialog the row must still exist and hold the same position.
        if (!menge || row >= m_tabelle->rowCount() ||
            m_tabelle->integerValue(row, SpPosition) != nummer)
            return;
        // zeileFuellen stores the position with its new quantity in m_positionen as well.
        p.setMenge(*menge);
        zeileFuellen(row, p, nummer, m_tabelle->integerValue(row, SpReferenz));
        summenAktualisieren();
        break;
    }
    case AktionLieferinformation:
        artikelInfo(p);
        break;
    default: {
        const QStringList bausteine = PelkoSettings::instance()->textbausteine();
        const int i = aktion - TextbausteinAktion;
        // The index is checked against the list as read now, which may differ from the one the
        // menu was built from.
        if (i >= 0 && i < bausteine.size() && m_positionen.contains(nummer)) {
            m_tabelle->setString(row, SpArtikelnummer, bausteine.at(i));
            m_positionen[nummer].setText(bausteine.at(i), Zeilentyp::Text);
        }
        break;
    }
    }
}

void WidPelkoArtikelAnfrage::slotSchliessen()
{
    if (m_laufend > 0)
        return;
    if (hatPositionen()) {
        const int antwort = InfoBox::warning(tr("Es befinden sich noch Positionen im Warenkorb."),
                                             tr("&Verwerfen"), tr("&Abbrechen"), QString(), 1, 1);
        // Any answer other than the first button keeps the tab open.
        if (antwort != 0)
            return;
    }
    // The owner closes the tab; the signal carries this one.
    emit schliessen(this);
}

void WidPelkoArtikelAnfrage::angebotBearbeiten(const TavrinAngebot &angebot)
{
    // Collects the ids of the offers taken into this tab.
    m_angebote.append(angebot.id());
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    // One guard for the whole offer: the artikelHolen requests inside only add to its count, so
    // controls and repaints stay held until every row is in.
    const Anfrage anfrage(this);
    for (const TavrinDatensatz::Position &zeile : angebot.positionen()) {
        // Offer text lines get no position number, only their text and the Text header, by which
        // entwurf, stand and textzeilenSpannen recognise them.
        if (zeile.typ == TavrinDatensatz::Textzeile) {
            const int row = m_tabelle->rowCount();
            m_tabelle->insertRows(row, 1);
            m_tabelle->setSpan(row, SpArtikelnummer, 1, TextSpalten);
            m_tabelle->setString(row, SpArtikelnummer, zeile.beschreibung);
            m_tabelle->setRowHeaderText(row, tr("Text"));
        } else if (zeile.typ == TavrinDatensatz::Artikelzeile) {
            // The article is fetched as it stands now; the offer's prices are then added as a tier
            // at the offered quantity, so the row shows the offered price.
            ArtikelPosition p = artikelHolen(zeile.artikelid);
            if (!self)
                return;
            TavrinArtikel a = p.artikel();
            // The net price is per price unit and is divided down: 50.00 for a price unit of 10
            // gives 5.00 per piece.
            a.addStaffel(zeile.menge, zeile.einzelpreisNetto.dividedBy(zeile.preiseinheit),
                         zeile.einzelpreisBrutto);
            p.setArtikel(a);
            p.setMenge(zeile.menge);
            positionHinzufuegen(p, 0);
        }
    }
    // The columns and totals are fitted when the guard ends.
    m_aktualisierenOffen = true;
}

void WidPelkoArtikelAnfrage::artikelUebernehmen(const TavrinDatensatz &datensatz)
{
    QList<TavrinDatensatz::Position> zeilen;
    ArtikelAnfragen anfragen;
    for (const TavrinDatensatz::Position &zeile : datensatz.positionen()) {
        if (zeile.typ != TavrinDatensatz::Artikelzeile || zeile.artikelid <= 0)
            continue;
        // Request ids count the article lines in order: the n-th one gets id n.
        const int nr = int(zeilen.size());
        anfragen.hinzufuegen(nr, Suchtyp::ArtikelId);
        anfragen.setArtikelId(nr, zeile.artikelid);
        zeilen.append(zeile);
    }
    // While a request runs, the document is not taken.
    if (zeilen.isEmpty() || m_laufend > 0)
        return;
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    std::optional<QList<TavrinArtikel>> antwort;
    {
        // The guard covers only the send, so the rows below are added with the controls free again
        // and the table fitted with each addition.
        const Anfrage anfrage(this);
        antwort = senden(anfragen);
    }
    if (!self || !antwort)
        return;
    // Answers are matched by article id, not by order; a document line whose article is missing
    // from the answer is counted, and each other line adds its own row.
    QHash<int, TavrinArtikel> artikel;
    for (const TavrinArtikel &a : std::as_const(*antwort))
        artikel.insert(a.id(), a);
    int fehlend = 0;
    for (const TavrinDatensatz::Position &zeile : std::as_const(zeilen)) {
        const auto it = artikel.constFind(zeile.artikelid);
        if (it == artikel.cend()) {
            ++fehlend;
            continue;
        }
        ArtikelPosition p(*it, zeile.menge);
        positionHinzufuegen(p, 0);
    }
    m_aktualisierenOffen = true;
    if (fehlend > 0)
        InfoBox::information(
            tr("%n Artikel des Belegs führt der Händler nicht mehr; sie wurden nicht übernommen.",
               nullptr, fehlend));
}

Entwurf::Tab WidPelkoArtikelAnfrage::entwurf() const
{
    Entwurf::Tab tab;
    tab.name = m_name;
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        const int nummer = m_tabelle->integerValue(row, SpPosition);
        Entwurf::Zeile zeile;
        // A row with no position is kept only if it is an offer text line.
        if (!m_positionen.contains(nummer)) {
            // Text lines taken over from an offer have no position, only their row header.
            if (m_tabelle->rowHeaderText(row) != tr("Text"))
                continue;
            zeile.typ = Zeilentyp::Text;
            zeile.text = m_tabelle->text(row, SpArtikelnummer);
            tab.zeilen.append(zeile);
            continue;
        }
        const ArtikelPosition &p = m_positionen[nummer];
        zeile.typ = p.zeilentyp();
        // The sales text comes back with its article.
        if (zeile.typ == Zeilentyp::Artikeltext)
            continue;
        if (zeile.typ == Zeilentyp::Text) {
            zeile.text = p.text();
            const int referenz = m_tabelle->integerValue(row, SpReferenz);
            // zumArtikel records only that the line had an article; on restore it attaches to the
            // article just before it.
            zeile.zumArtikel = referenz > 0;
            // The request line of a manual article comes back with the article, unless the
            // user changed it.
            const ArtikelPosition artikel = m_positionen.value(referenz);
            // Compared with the same generated text positionHinzufuegen uses, so the two must stay
            // alike for the line to be recognised.
            if (artikel.zeilentyp() == Zeilentyp::ManuellerArtikel &&
                zeile.text == tr("Anfrage für unbekannten Artikel: %1").arg(artikel.hinweis()))
                continue;
        } else {
            const TavrinArtikel &a = p.artikel();
            // Manual articles store id 0; their ids are local and are assigned anew on restore.
            zeile.artikelId = zeile.typ == Zeilentyp::Artikel ? a.id() : 0;
            zeile.artikelnummer = a.artikelnummer();
            zeile.hersteller = a.hersteller();
            zeile.beschreibung = a.beschreibung();
            zeile.hinweis = p.hinweis();
            zeile.menge = p.menge();
            // The shown unit price is kept, to be compared with the server's on restore.
            zeile.einzelpreis = m_tabelle->preisValue(row, SpEinzelpreis);
        }
        tab.zeilen.append(zeile);
    }
    return tab;
}

void WidPelkoArtikelAnfrage::entwurfWiederherstellen(const Entwurf::Tab &tab)
{
    if (m_laufend > 0)
        return;
    ArtikelAnfragen anfragen;
    QSet<int> gefragt;
    // One id search per distinct article, numbered 0, 1, 2 in order of first appearance.
    for (const Entwurf::Zeile &zeile : tab.zeilen) {
        if (zeile.typ != Zeilentyp::Artikel || gefragt.contains(zeile.artikelId))
            continue;
        const int nr = int(gefragt.size());
        gefragt.insert(zeile.artikelId);
        anfragen.hinzufuegen(nr, Suchtyp::ArtikelId);
        anfragen.setArtikelId(nr, zeile.artikelId);
    }
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    const Anfrage anfrage(this);
    std::optional<QList<TavrinArtikel>> antwort;
    // With no article rows nothing is sent, antwort stays empty, and no failure is reported below.
    if (!gefragt.isEmpty())
        antwort = senden(anfragen);
    if (!self)
        return;
    QHash<int, TavrinArtikel> artikel;
    if (antwort) {
        for (const TavrinArtikel &a : std::as_const(*antwort))
            artikel.insert(a.id(), a);
    }

    QStringList geaendert;
    QStringList fehlend;
    // Holds the position number of the last article added, so a following text line with
    // zumArtikel attaches to it; a missing article sets it to 0, and its text lines then stand
    // alone.
    int artikelNummer = 0;
    for (const Entwurf::Zeile &zeile : tab.zeilen) {
        if (zeile.typ == Zeilentyp::Artikeltext)
            continue;
        if (zeile.typ == Zeilentyp::Text) {
            const int row = m_tabelle->rowCount();
            m_tabelle->insertRows(row, 1);
            zeileFuellen(row, ArtikelPosition(zeile.text), m_naechstePosition++,
                         zeile.zumArtikel ? artikelNummer : 0);
            continue;
        }
        TavrinArtikel a;
        if (zeile.typ == Zeilentyp::Artikel && antwort) {
            const auto it = artikel.constFind(zeile.artikelId);
            if (it == artikel.cend()) {
                fehlend.append(
                    tr("%1 %2").arg(zeile.artikelnummer, zeile.beschreibung).toHtmlEscaped());
                artikelNummer = 0;
                continue;
            }
            a = *it;
            const Preis neu = a.nettoPreis(staffelMenge(zeile.menge));
            // The stored unit price is compared with the new price at the tier of the same
            // quantity.
            if (!(neu == zeile.einzelpreis))
                geaendert.append(tr("%1 %2: %3 € statt %4 €")
                                     .arg(zeile.artikelnummer, zeile.beschreibung, neu.toText(),
                                          zeile.einzelpreis.toText())
                                     .toHtmlEscaped());
        } else {
            // A manual article, or an article the server could not be asked about: the row
            // stays as it was entered.
            a.setId(zeile.typ == Zeilentyp::Artikel ? zeile.artikelId : m_naechsteManuelleId--);
            a.setArtikelnummer(zeile.artikelnummer);
            a.setBeschreibung(zeile.beschreibung);
            a.setHersteller(zeile.hersteller);
        }
        ArtikelPosition p(a, zeile.menge);
        if (zeile.typ == Zeilentyp::ManuellerArtikel) {
            p.setZeilentyp(Zeilentyp::ManuellerArtikel);
            p.setHinweis(zeile.hinweis);
        }
        // positionHinzufuegen gives the article the current m_naechstePosition, which is read here
        // just before the call.
        artikelNummer = m_naechstePosition;
        positionHinzufuegen(p, 0);
    }
    // Text lines were filled row by row, so their spans are set again in one pass.
    textzeilenSpannen();
    m_aktualisierenOffen = true;
    // The restored rows are where the undo history starts.
    m_verlaufTimer->stop();
    m_verlauf.beginnen(stand());

    QStringList teile;
    // The failure is reported only when articles had to be asked about.
    if (!gefragt.isEmpty() && !antwort)
        teile.append(tr("Die aktuellen Preise und Bestände konnten nicht abgefragt werden."));
    if (!geaendert.isEmpty())
        teile.append(tr("Geänderte Preise:<br>%1").arg(geaendert.join(QStringLiteral("<br>"))));
    if (!fehlend.isEmpty())
        teile.append(tr("Nicht mehr lieferbar (nicht übernommen):<br>%1")
                         .arg(fehlend.join(QStringLiteral("<br>"))));
    if (!teile.isEmpty())
        InfoBox::information(
            tr("Gespeicherte Bestellung \"%1\":<br>%2")
                .arg(m_name.toHtmlEscaped(), teile.join(QStringLiteral("<br><br>"))));
}

TabellenStand WidPelkoArtikelAnfrage::stand() const
{
    TabellenStand stand;
    stand.positionen = m_positionen;
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        TabellenStand::Zeile zeile;
        zeile.nummer = m_tabelle->integerValue(row, SpPosition);
        zeile.referenz = m_tabelle->integerValue(row, SpReferenz);
        // Only rows without a position keep their text; for all others the copied map is enough to
        // fill them again.
        if (!m_positionen.contains(zeile.nummer))
            zeile.text = m_tabelle->text(row, SpArtikelnummer);
        stand.zeilen.append(zeile);
    }
    return stand;
}

void WidPelkoArtikelAnfrage::standSetzen(const TabellenStand &stand)
{
    const QList<TabellenStand::Zeile> &zeilen = stand.zeilen;
    // Marks the changes below as coming from the history, so the timer lambda does not record
    // them.
    m_standWirdGesetzt = true;
    m_tabelle->setRowCount(0);
    m_tabelle->clearSpans();
    // The row counts per article are rebuilt by zeileFuellen as the rows are filled.
    m_artikelZeilen.clear();
    m_positionen = stand.positionen;
    if (!zeilen.isEmpty())
        m_tabelle->insertRows(0, int(zeilen.size()));
    for (int row = 0; row < zeilen.size(); ++row) {
        const TabellenStand::Zeile &zeile = zeilen.at(row);
        if (m_positionen.contains(zeile.nummer)) {
            zeileFuellen(row, m_positionen.value(zeile.nummer), zeile.nummer, zeile.referenz);
        } else {
            m_tabelle->setString(row, SpArtikelnummer, zeile.text);
            m_tabelle->setRowHeaderText(row, tr("Text"));
        }
    }
    textzeilenSpannen();
    tabelleAktualisieren();
    // While a request runs, sending stays off until it ends.
    m_bestellen->setEnabled(m_laufend == 0 && m_tabelle->rowCount() > 0);
    m_standWirdGesetzt = false;
    // With the flag down, the emit below starts the timer again through the lambda; stopping it
    // afterwards keeps the restored state from becoming a new step, while the signal still reaches
    // draft saving.
    m_verlaufTimer->stop();
    emit entwurfGeaendert();
    m_verlaufTimer->stop();
}

void WidPelkoArtikelAnfrage::verlaufAufnehmen()
{
    // In the middle of a request the table is not done yet.
    if (m_laufend > 0) {
        // Tries again every 50 ms until the request has ended.
        m_verlaufTimer->start(50);
        return;
    }
    m_verlauf.aufnehmen(stand());
}

bool WidPelkoArtikelAnfrage::kannRueckgaengig()
{
    // A pending step is recorded first, so undo goes back from the latest change and not from the
    // one before it.
    if (m_verlaufTimer->isActive() && m_laufend == 0) {
        m_verlaufTimer->stop();
        verlaufAufnehmen();
    }
    return m_laufend == 0 && m_verlauf.kannRueckgaengig();
}

bool WidPelkoArtikelAnfrage::kannWiederholen()
{
    if (m_verlaufTimer->isActive() && m_laufend == 0) {
        m_verlaufTimer->stop();
        verlaufAufnehmen();
    }
    return m_laufend == 0 && m_verlauf.kannWiederholen();
}

void WidPelkoArtikelAnfrage::rueckgaengig()
{
    if (kannRueckgaengig())
        standSetzen(m_verlauf.rueckgaengig());
}

void WidPelkoArtikelAnfrage::wiederholen()
{
    if (kannWiederholen())
        standSetzen(m_verlauf.wiederholen());
}

void WidPelkoArtikelAnfrage::slotStartCSVImport()
{
    // Counts every call, including those dropped below.
    ++m_csvImporte;
    if (!isEnabled() || m_laufend > 0)
        return;
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    // The file dialog runs before any guard is made; the tab may be closed meanwhile.
    const std::optional<CsvImportAnfragen> import = CsvImportAnfragen::dialogAusfuehren(this);
    if (!import || !self)
        return;
    const Anfrage anfrage(this);
    CsvImportUmgebung umgebung(*this, *import);
    // The flow runs with umgebung as its environment, so its calls reach this tab through it.
    ArtikelAnfrageAblauf ablauf(umgebung, this);
    ablauf.ausfuehren(import->anfragen());
    // The summary is shown only if the tab survived the flow.
    if (self)
        umgebung.zusammenfassungZeigen();
}

void WidPelkoArtikelAnfrage::textEinfuegen(const QString &text, bool inEingabe)
{
    if (CsvImportAnfragen::zeilenAnzahl(text) > 1) {
        // From the event loop: the key handler's widget may be gone when the query ends.
        QMetaObject::invokeMethod(
            this, [this, text] { zeilenAnfragen(text); }, Qt::QueuedConnection);
        return;
    }
    // A single line is read as one CSV record: its search pattern is used, or the simplified text
    // when the record yields no request.
    const CsvImportAnfragen zeile = CsvImportAnfragen::ausText(text);
    const QList<int> ids = zeile.anfragen().ids();
    const QString nummer =
        ids.isEmpty() ? text.simplified() : zeile.anfragen().suchmuster(ids.first());
    // In the search line the pattern goes in at the cursor; in the table it replaces the search
    // text and a search starts.
    if (inEingabe) {
        m_artikelnummer->insert(nummer);
        return;
    }
    if (nummer.isEmpty())
        return;
    m_artikelnummer->setText(nummer);
    QMetaObject::invokeMethod(this, &WidPelkoArtikelAnfrage::slotArtikelnummer,
                              Qt::QueuedConnection);
}

void WidPelkoArtikelAnfrage::zeilenAnfragen(const QString &text)
{
    if (!isEnabled() || m_laufend > 0)
        return;
    const CsvImportAnfragen import = CsvImportAnfragen::ausText(text);
    // With nothing to ask and nothing to report, no flow is started.
    if (import.anfragen().anzahl() == 0 && import.hinweise().isEmpty())
        return;
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    const Anfrage anfrage(this);
    CsvImportUmgebung umgebung(*this, import);
    ArtikelAnfrageAblauf ablauf(umgebung, this);
    ablauf.ausfuehren(import.anfragen());
    if (self)
        umgebung.zusammenfassungZeigen();
}

QByteArray WidPelkoArtikelAnfrage::csvInhalt() const
{
    QList<QStringList> zeilen;
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        const ArtikelPosition p = positionInZeile(row);
        // Only article rows are exported; the quantity comes from the table cell.
        if (!p.istArtikelzeile())
            continue;
        zeilen.append({p.artikel().artikelnummer(), p.artikel().hersteller(),
                       CsvExport::zahl(m_tabelle->mengeValue(row, SpMenge).value()),
                       p.artikel().beschreibung()});
    }
    return CsvExport::inhalt(
        {tr("Artikelnummer"), tr("Hersteller"), tr("Menge"), tr("Beschreibung")}, zeilen);
}

void WidPelkoArtikelAnfrage::slotCsvExport()
{
    CsvExport::speichern(this, m_name + QStringLiteral(".csv"), csvInhalt());
}

void WidPelkoArtikelAnfrage::slotWarenkorb()
{
    if (!isEnabled() || m_laufend > 0)
        return;
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    // The import lives in this frame; its destructor deletes the cart dialog after abschliessen.
    WarenkorbImport import(*this, this);
    if (!import.dialogAusfuehren() || !self)
        return;
    const Anfrage anfrage(this);
    ArtikelAnfrageAblauf ablauf(import, this);
    // The flow sends through the import, which empties the cart after the first answer.
    ablauf.ausfuehren(import.anfragen());
    import.abschliessen();
}

void WidPelkoArtikelAnfrage::slotBestellen()
{
    if (m_laufend > 0)
        return;
    const TavrinConfig &config = PelkoSettings::instance()->config();
    // With ordering turned off for the dealer, nothing is sent.
    if (!config.bestellungErlaubt()) {
        InfoBox::information(tr("Beim Lieferant %1 ist die Bestellmöglichkeit deaktivert. Es "
                                "kann daher keine Bestellung aufgegeben werden.")
                                 .arg(config.firma())
                                 .simplified());
        return;
    }
    // Four groups: articles bought, articles returned, manual articles bought, manual articles
    // returned; art holds each group's settings in the same order. Only the first may be a real
    // order; the others are sent as offer requests.
    const std::array<QList<int>, 4> gruppen = positionenEinteilen();
    const struct
    {
        QString praefix;
        bool nurAngebot;
        QString label;
    } art[4] = {
        {QString(), false, QString()},
        {tr("Rückgabe"), true, tr("für Rückgabe")},
        {QString(), true, tr("für unidentifizierte Artikel")},
        {tr("Rückgabe"), true, tr("für Rückgabe von unidentifizierten Artikeln")},
    };
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    for (std::size_t i = 0; i < gruppen.size(); ++i) {
        if (gruppen[i].isEmpty())
            continue;
        gruppeAbsenden(gruppen[i], art[i].praefix, art[i].nurAngebot, art[i].label);
        // Each group has its own dialog and send; if the tab goes meanwhile, the remaining groups
        // are not sent.
        if (!self)
            return;
    }
}

std::array<QList<int>, 4> WidPelkoArtikelAnfrage::positionenEinteilen() const
{
    std::array<QList<int>, 4> gruppen;
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        const int nummer = m_tabelle->integerValue(row, SpPosition);
        const ArtikelPosition p = position(nummer);
        Zeilentyp typ = p.zeilentyp();
        Menge menge;
        if (p.istArtikelzeile()) {
            menge = m_tabelle->mengeValue(row, SpMenge);
        } else {
            // A text line goes with the article it belongs to.
            const ArtikelPosition artikel = position(m_tabelle->integerValue(row, SpReferenz));
            // A text line takes its article's type and quantity, so it travels in that article's
            // group.
            typ = artikel.zeilentyp();
            menge = artikel.menge();
        }
        const double wert = menge.value();
        // Rows of quantity zero go in no group.
        if (wert == 0.0)
            continue;
        // Example: -2 pieces of a known article go to group 1, the returns.
        if (typ == Zeilentyp::Artikel)
            gruppen[wert > 0.0 ? 0 : 1].append(nummer);
        else if (typ == Zeilentyp::ManuellerArtikel)
            gruppen[wert > 0.0 ? 2 : 3].append(nummer);
    }
    return gruppen;
}

Menge WidPelkoArtikelAnfrage::gesamtgewicht(const QList<int> &nummern) const
{
    // The weight sums in grams and is rounded to hundredths after each position.
    Menge gewicht(Menge::Gramm);
    for (const int nummer : nummern) {
        const ArtikelPosition p = position(nummer);
        gewicht += Menge::positionWeight(p.menge(), p.artikel().einzelgewicht());
        gewicht.roundToHundredths();
    }
    return gewicht;
}

QList<int> WidPelkoArtikelAnfrage::zeilenDerPositionen(const QList<int> &nummern) const
{
    QHash<int, int> zeileVon;
    // Walking backwards lets the first row win when a number occurs twice; numbers no longer in
    // the table are skipped, and the result follows the order of nummern.
    for (int row = m_tabelle->rowCount() - 1; row >= 0; --row)
        zeileVon.insert(m_tabelle->integerValue(row, SpPosition), row);
    QList<int> rows;
    for (const int nummer : nummern) {
        const auto it = zeileVon.constFind(nummer);
        if (it != zeileVon.constEnd())
            rows.append(*it);
    }
    return rows;
}

void WidPelkoArtikelAnfrage::gruppeAbsenden(const QList<int> &nummern, const QString &praefix,
                                            bool nurAngebot, const QString &label)
{
    const auto schattieren = [this](const QList<int> &rows, int schatten) {
        for (const int row : rows)
            m_tabelle->setRowShade(row, schatten);
    };
    const QList<int> rows = zeilenDerPositionen(nummern);
    // The group's rows stay shaded while the dialog and the send run.
    schattieren(rows, GesendetSchatten);

    PelkoSettings *settings = PelkoSettings::instance();
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    // Guarded because the dialog is a child of this tab and may go with it.
    const QPointer<DlgPelkoBestellen> dialog = new DlgPelkoBestellen(gesamtgewicht(nummern), this);
    dialog->setNurAngebot(nurAngebot, label);
    QString bemerkung = praefix;
    // With the setting, the tab name becomes the proposed remark, after the prefix when there is
    // one: prefix Rückgabe and tab name X give "Rückgabe, X".
    if (settings->bestellreiterTextVorschlag())
        bemerkung = praefix.isEmpty() ? m_name : tr("%1, %2").arg(praefix, m_name);
    dialog->bemerkungVorschlagen(bemerkung);
    dialog->bestellnummerVorschlagen(m_name);
    const int antwort = dialog->exec();
    if (!self || !dialog)
        return;
    if (antwort != QDialog::Accepted) {
        // The rows are looked up again, as they may have moved while the dialog was open.
        schattieren(zeilenDerPositionen(nummern), NormalSchatten);
        delete dialog.data();
        return;
    }

    const bool bestellung = dialog->istBestellung();
    Auftrag auftrag(bestellung ? TavrinDatensatz::Bestellung : TavrinDatensatz::Angebot);
    if (dialog->mitZustellgebuehr())
        auftrag.setZustellgebuehr(dialog->zustellgebuehrId());
    auftrag.setBemerkung(dialog->bemerkungText());
    auftrag.setBestellername(dialog->bestellerText());
    auftrag.setBestellnummer(dialog->bestellnummerText());
    const int druckauswahl = dialog->druckauswahl();
    // Gone before the send: its destructor stores the orderer, the remark and the fee.
    delete dialog.data();

    for (const int row : rows) {
        const ArtikelPosition p = positionInZeile(row);
        const Menge menge = m_tabelle->mengeValue(row, SpMenge);
        // Rows are added in table order; a sales text is not sent, while other text lines go as
        // text.
        switch (p.zeilentyp()) {
        case Zeilentyp::Artikel:
            auftrag.addArtikel(p.artikel().id(), menge);
            break;
        case Zeilentyp::ManuellerArtikel:
            auftrag.addManuellerArtikel(p.artikel().artikelnummer(), menge,
                                        p.artikel().beschreibung(), p.artikel().hersteller());
            break;
        case Zeilentyp::Artikeltext:
            break;
        case Zeilentyp::Text:
            auftrag.addText(m_tabelle->text(row, SpArtikelnummer));
            break;
        }
    }

    TavrinMessage request;
    request.setContent(auftrag.toDocument());
    PelkoConnector connector(request);
    // This tab reports a send that may have arrived without an answer itself, in the branch below.
    connector.setUnansweredOrderToldByCaller(true);
    connect(&connector, &PelkoConnector::stateChanged, this, &WidPelkoArtikelAnfrage::stateChanged);
    bool gesendet = false;
    {
        // The guard covers the send alone; it ends before the rows are removed.
        const Anfrage anfrage(this);
        gesendet = connector.send(bestellung ? TavrinRequestType::Bestellungsauftrag
                                             : TavrinRequestType::Angebotsauftrag);
    }
    if (!self)
        return;

    if (gesendet) {
        const AuftragsListe liste(connector.response());
        const TavrinBestellung bestellt =
            liste.bestellungen().isEmpty() ? TavrinBestellung() : liste.bestellungen().first();
        const TavrinAngebot angefragt =
            liste.angebote().isEmpty() ? TavrinAngebot() : liste.angebote().first();

        // Rows may have been added while the request ran: find the group's rows again.
        const QList<int> weg = zeilenDerPositionen(nummern);
        for (const int row : weg)
            artikelZaehlen(m_tabelle->integerValue(row, SpArtikelId), -1);
        // The positions go by number, which also covers a number whose row was not found.
        for (const int nummer : nummern)
            m_positionen.remove(nummer);
        m_tabelle->removeRowList(weg);
        m_tabelle->clearSpans();
        textzeilenSpannen();
        m_bestellen->setEnabled(m_tabelle->rowCount() > 0);
        // The totals follow the table before the box, not after it: behind the box they
        // would still count the rows just sent.
        summenAktualisieren();
        pfandSpalteAktualisieren();
        // Asks the owner to save the draft at once, so the sent rows do not come back after a
        // crash.
        emit entwurfSofortSichern();

        if (bestellung) {
            InfoBox::information(tr("Die Bestellung wurde erfolgreich versendet."));
            if (!self)
                return;
            emit neueBestellung(bestellt);
        } else {
            InfoBox::information(tr("Die Angebotsanfrage wurde erfolgreich versendet."));
            if (!self)
                return;
            emit neuesAngebot(angefragt);
        }
        if (!self)
            return;
        // Only a new order is printed; an offer request has none.
        if (bestellung && druckauswahl != 0 && bestellt.id() > 0)
            emit druckGewuenscht(TavrinDatensatz::Bestellung, bestellt.id(), druckauswahl);
        if (!self)
            return;
        // The print choice is kept as the default for the next order dialog.
        settings->setLetzterDruckertyp(druckauswahl);
    } else if (connector.requestMayHaveArrived()) {
        // The rows stay shaded: the dealer may have them already.
        const QString hinweis =
            bestellung
                ? tr("Auf die Bestellung kam keine Antwort. Sie kann den Lieferanten trotzdem "
                     "erreicht haben.<br><br>Bitte sehen Sie im Wartezustand nach, ob sie "
                     "angekommen ist, bevor Sie sie noch einmal senden. Die Positionen bleiben "
                     "bis dahin markiert in der Tabelle.")
                : tr("Auf die Angebotsanfrage kam keine Antwort. Sie kann den Lieferanten "
                     "trotzdem erreicht haben.<br><br>Bitte sehen Sie im Wartezustand nach, ob "
                     "sie angekommen ist, bevor Sie sie noch einmal senden. Die Positionen "
                     "bleiben bis dahin markiert in der Tabelle.");
        // The HTTP error text, when there is one, goes above the notice.
        const QString fehler = connector.httpErrorText();
        const int wahl =
            InfoBox::warning(fehler.isEmpty() ? hinweis : tr("%1<br><br>%2").arg(fehler, hinweis),
                             tr("&Wartezustand anzeigen"), tr("&Schließen"), QString(), 0, 1);
        if (!self)
            return;
        // The first button opens the pending-state view.
        if (wahl == 0)
            emit historieAnzeigen();
    }
    // Any other failure was shown by the connector; the rows stay shaded with their
    // positions and can be sent again. No new log-on: it would empty the table.
    if (!self)
        return;
    // The shading and totals stay in step with the table on every path that reaches here.
    summenAktualisieren();
    pfandSpalteAktualisieren();
}

void WidPelkoArtikelAnfrage::slotArtikelnummer()
{
    const QString text = m_artikelnummer->text();
    if (text.simplified().isEmpty()) {
        InfoBox::warning(tr("Es wurde kein Suchmuster für eine Artikelnummer angegeben."));
        m_artikelnummer->setFocus();
        return;
    }
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    // The exact radio button picks the search type; the search runs in its own guard.
    sucheArtikelnummer(text, m_exakt->isChecked());
    if (self)
        m_artikelnummer->selectAll();
}

void WidPelkoArtikelAnfrage::sucheArtikelnummer(const QString &text)
{
    sucheArtikelnummer(text, true);
}

void WidPelkoArtikelAnfrage::sucheArtikelnummer(const QString &text, bool exact)
{
    // Every search asked for is logged in m_suchen, even one dropped just below.
    m_suchen.append((exact ? QStringLiteral("exakt:") : QStringLiteral("anfang:")) + text);
    // Before the log-on the tab is disabled; a running request finishes first.
    if (!isEnabled() || m_laufend > 0)
        return;
    ArtikelAnfragen anfragen;
    anfragen.hinzufuegen(0, exact ? Suchtyp::Exaktsuche : Suchtyp::Anfangssuche);
    anfragen.setSuchmuster(0, text);
    anfrageAusfuehren(anfragen);
}

void WidPelkoArtikelAnfrage::anfrageAusfuehren(const ArtikelAnfragen &anfragen)
{
    // Declared before the flow, so the guard ends only after the flow is destroyed.
    const Anfrage anfrage(this);
    ArtikelAnfrageAblauf ablauf(*this, this);
    ablauf.ausfuehren(anfragen);
}

QList<ArtikelPosition> WidPelkoArtikelAnfrage::ersatzartikelSuchen(const ArtikelPosition &position,
                                                                   bool report)
{
    // Each of these wraps one flow call in a guard of its own; called from within a request, that
    // guard only adds to the count.
    const Anfrage anfrage(this);
    ArtikelAnfrageAblauf ablauf(*this, this);
    return ablauf.ersatzartikelSuchen(position, report);
}

QList<ArtikelPosition> WidPelkoArtikelAnfrage::zusatzartikelSuchen(const ArtikelPosition &position)
{
    const Anfrage anfrage(this);
    ArtikelAnfrageAblauf ablauf(*this, this);
    return ablauf.zusatzartikelSuchen(position);
}

void WidPelkoArtikelAnfrage::positionenAuffrischen(QList<ArtikelPosition> &positionen)
{
    const Anfrage anfrage(this);
    ArtikelAnfrageAblauf ablauf(*this, this);
    ablauf.positionenAuffrischen(positionen);
}

ArtikelPosition WidPelkoArtikelAnfrage::artikelHolen(int artikelId)
{
    const Anfrage anfrage(this);
    ArtikelAnfrageAblauf ablauf(*this, this);
    return ablauf.artikelHolen(artikelId);
}

void WidPelkoArtikelAnfrage::manuellenArtikelAnlegen(const QString &artikelnummer,
                                                     const QString &beschreibung,
                                                     const QString &hersteller,
                                                     const QString &hinweis)
{
    // A manual article needs at least a number or a description.
    if (artikelnummer.trimmed().isEmpty() && beschreibung.trimmed().isEmpty())
        return;
    TavrinArtikel a;
    // The counter steps down with each manual article, so no two get the same id.
    a.setId(m_naechsteManuelleId--);
    a.setArtikelnummer(artikelnummer);
    a.setBeschreibung(beschreibung);
    a.setHersteller(hersteller);
    ArtikelPosition p(a, Menge::one(Menge::Stueck));
    p.setZeilentyp(Zeilentyp::ManuellerArtikel);
    p.setHinweis(hinweis);
    positionHinzufuegen(p, 0);
}

std::optional<QList<TavrinArtikel>> WidPelkoArtikelAnfrage::senden(const ArtikelAnfragen &anfragen)
{
    // Rows held in the change batch are painted before the send's wait.
    zeigeZeilen();
    TavrinMessage request;
    request.setContentText(anfragen.toText());
    PelkoConnector connector(request);
    connect(&connector, &PelkoConnector::stateChanged, this, &WidPelkoArtikelAnfrage::stateChanged);
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    const bool ok = connector.send(TavrinRequestType::Artikelanfrage);
    // nullopt both when the send failed and when the tab went during it; the flow treats either as
    // no answer.
    if (!self || !ok)
        return std::nullopt;
    return artikelAusAntwort(connector.response());
}

void WidPelkoArtikelAnfrage::verbindungsproblem()
{
    zeigeZeilen();
    emit connectProblem();
}

std::optional<ManuelleAngaben> WidPelkoArtikelAnfrage::manuellerArtikel(const QString &suchmuster)
{
    zeigeZeilen();
    const QPointer<DlgPelkoManuellerArtikel> dialog = new DlgPelkoManuellerArtikel(this);
    dialog->setMeldung(
        tr("Es konnte kein Artikel mit der Artikelnummer \"%1\" gefunden werden.").arg(suchmuster));
    dialog->setArtikelnummer(suchmuster);
    const int antwort = dialog->exec();
    // A dialog destroyed during exec, with its parent tab, gives no input.
    if (!dialog)
        return std::nullopt;
    std::optional<ManuelleAngaben> angaben;
    if (antwort == QDialog::Accepted)
        angaben = ManuelleAngaben{dialog->artikelnummer(), dialog->hersteller(),
                                  dialog->beschreibung(), dialog->hinweis()};
    delete dialog.data();
    return angaben;
}

QList<ArtikelPosition> WidPelkoArtikelAnfrage::auswaehlen(const QList<ArtikelPosition> &positionen,
                                                          const QString &text, AuswahlModus modus,
                                                          int markierterArtikel)
{
    zeigeZeilen();
    const QPointer<DlgPelkoArtikelAuswahl> dialog =
        new DlgPelkoArtikelAuswahl(positionen, text, modus, this);
    // Only a row index of 0 or above is preselected.
    if (markierterArtikel >= 0)
        dialog->zeileWaehlen(markierterArtikel);
    const int antwort = dialog->exec();
    if (!dialog)
        return {};
    QList<ArtikelPosition> gewaehlt;
    if (antwort == QDialog::Accepted)
        gewaehlt = dialog->gewaehltePositionen();
    delete dialog.data();
    return gewaehlt;
}

void WidPelkoArtikelAnfrage::keineErsatzartikel(const TavrinArtikel &artikel)
{
    zeigeZeilen();
    InfoBox::information(
        tr("Für den Artikel \"%1\" (%2) sind keine Ersatzartikel hinterlegt.")
            .arg(artikel.artikelnummer().toHtmlEscaped(), artikel.beschreibung().toHtmlEscaped()));
}

void WidPelkoArtikelAnfrage::artikelZaehlen(int artikelId, int anzahl)
{
    // Id 0 marks a row with no article and is never counted.
    if (artikelId == 0)
        return;
    // Counts rows per article id; an entry that reaches zero is removed, so contains() means at
    // least one row.
    const int neu = m_artikelZeilen.value(artikelId) + anzahl;
    if (neu > 0)
        m_artikelZeilen.insert(artikelId, neu);
    else
        m_artikelZeilen.remove(artikelId);
}

int WidPelkoArtikelAnfrage::zeileMitArtikel(int artikelId) const
{
    // Most articles of a large query are new to the table: no row to look for.
    if (!m_artikelZeilen.contains(artikelId))
        return -1;
    // Returns the first article row with the id that still has a position.
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        if (m_tabelle->integerValue(row, SpArtikelId) == artikelId &&
            m_positionen.contains(m_tabelle->integerValue(row, SpPosition)) &&
            positionInZeile(row).istArtikelzeile())
            return row;
    }
    return -1;
}

bool WidPelkoArtikelAnfrage::erneutAufnehmen(int zeile)
{
    zeigeZeilen();
    // The row number is shown counting from 1; true only for the first button.
    return InfoBox::warning(tr("Der selbe Artikel befindet sich bereits in Zeile %1. Soll der "
                               "Artikel erneut aufgenommen werden?")
                                .arg(zeile + 1),
                            tr("&Ja"), tr("&Nein"), QString(), 1, 1) == 0;
}

std::optional<Menge> WidPelkoArtikelAnfrage::staffelWaehlen(const TavrinArtikel &artikel)
{
    zeigeZeilen();
    const QPointer<DlgPelkoStaffelInfo> dialog = new DlgPelkoStaffelInfo(artikel, this);
    const int antwort = dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<Menge> menge;
    if (antwort == QDialog::Accepted)
        menge = dialog->gewaehlteMenge();
    delete dialog.data();
    return menge;
}

int WidPelkoArtikelAnfrage::aufnehmen(const ArtikelPosition &position)
{
    return alleAufnehmen({position});
}

int WidPelkoArtikelAnfrage::alleAufnehmen(const QList<ArtikelPosition> &positionen)
{
    // The notices come after all rows are in, and stop if the tab goes while one is shown.
    const int row = positionenHinzufuegen(positionen, 0);
    // The notices about articles come once all rows are in the table.
    const QPointer<WidPelkoArtikelAnfrage> self(this);
    for (qsizetype i = 0; i < positionen.size() && self; ++i)
        artikelInfo(positionen.at(i));
    return row;
}

void WidPelkoArtikelAnfrage::manuellenArtikelAnlegen(const ManuelleAngaben &angaben)
{
    manuellenArtikelAnlegen(angaben.artikelnummer, angaben.beschreibung, angaben.hersteller,
                            angaben.hinweis);
}

void WidPelkoArtikelAnfrage::nachAufnahme(int zeile)
{
    m_artikelnummer->clear();
    m_zurEingabe = true;
    // Made current when the request ends: a query of a thousand searches would otherwise
    // scroll and lay the table out a thousand times.
    m_tabelleGewaehlt = true;
    // Kept for zeileWaehlen, which makes the quantity cell of this row current at the request's
    // end.
    m_fokusZeile = zeile;
}

void WidPelkoArtikelAnfrage::zeigeZeilen()
{
    // Shows the rows of the open batch before a wait or a dialog, so the user sees what has been
    // found.
    m_tabelle->flushChangeBatch();
}

void WidPelkoArtikelAnfrage::zeileWaehlen()
{
    m_tabelleGewaehlt = false;
    m_tabelle->clearSelection();
    // The quantity cell is current, ready for the next edit.
    m_tabelle->setCurrentCell(m_fokusZeile, SpMenge);
    m_tabelle->setFocus();
}

void WidPelkoArtikelAnfrage::steuerungFreigeben(bool frei)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_artikelnummer, m_suche, m_anfang, m_exakt,
                                                       m_schliessen, m_loeschen})
        w->setEnabled(frei);
    // Sending needs rows, and the cart button a configured cart file.
    m_bestellen->setEnabled(frei && hatPositionen());
    m_warenkorb->setEnabled(frei && !PelkoSettings::instance()->tecDocWarenkorbFile().isEmpty());
    // Unless rows were added (the table then has the focus), the user types on.
    if (frei && !m_tabelleGewaehlt && isVisible()) {
        m_artikelnummer->setFocus();
        m_artikelnummer->selectAll();
    }
}

void WidPelkoArtikelAnfrage::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The tab passes its focus on, so typing after a switch goes to the search line.
    m_artikelnummer->setFocus();
    m_artikelnummer->selectAll();
}

bool WidPelkoArtikelAnfrage::eventFilter(QObject *watched, QEvent *event)
{
    // Paste goes through textEinfuegen, so text of several lines becomes a query; returning true
    // keeps the widget from pasting on its own.
    if ((watched == m_artikelnummer || watched == m_tabelle) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        textEinfuegen(QGuiApplication::clipboard()->text(), watched == m_artikelnummer);
        return true;
    }
    if (watched == m_tabelle && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // While a cell is edited its editor has the keys.
        if (key->key() == Qt::Key_Delete) {
            // Delete removes the selected rows and is not passed on to the table.
            slotArtikelLoeschen();
            return true;
        }
    }
    // The editor of a quantity cell: the totals follow the typed text.
    if (watched == m_tabelle->viewport() && event->type() == QEvent::ChildPolished) {
        // ChildPolished arrives when a cell editor is set up in the viewport; only editors of the
        // quantity column get the preview, and the row is fixed when the editor appears.
        auto *editor = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child());
        if (editor && m_tabelle->currentColumn() == SpMenge) {
            const int row = m_tabelle->currentRow();
            connect(editor, &QLineEdit::textEdited, this,
                    [this, row](const QString &text) { summenVorschau(row, text); });
        }
    }
    return QWidget::eventFilter(watched, event);
}
