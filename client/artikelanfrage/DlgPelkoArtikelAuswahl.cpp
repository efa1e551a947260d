/*
 * Builds a table of article positions to choose from, one row per position, with the article id in
 * a hidden column that leads back to m_positionen. The constructor fills the rows and hides the
 * columns that no row fills or that the mode or the dealer's configuration excludes. It then sorts
 * by stock and widens the dialog to fit the visible columns. The mode sets the text, the title and
 * whether multiple selection starts on. slotMehrfachauswahl switches the table between single and
 * multiple selection. gewaehltePositionen maps the selected rows back to their positions by id.
 */
#include "DlgPelkoArtikelAuswahl.h"

#include "OVItem.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "TavrinConfig.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

DlgPelkoArtikelAuswahl::DlgPelkoArtikelAuswahl(const QList<ArtikelPosition> &positionen,
                                               const QString &text, AuswahlModus modus,
                                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPelkoArtikelAuswahl"));
    setWindowTitle(tr("Artikelauswahl"));
    resize(882, 492);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("Lblv_info"));
    m_info->setWordWrap(true);
    m_tabelle = new OVTable(this);
    m_tabelle->setObjectName(QStringLiteral("Tab_artikel"));
    m_mehrfachauswahl = new QCheckBox(tr("Mehrfachauswahl"), this);
    m_mehrfachauswahl->setObjectName(QStringLiteral("Check_mehrfachauswahl"));
    m_ok = new QPushButton(tr("&OK"), this);
    m_ok->setObjectName(QStringLiteral("But_ok"));
    m_ok->setDefault(true);
    m_abbrechen = new QPushButton(tr("&Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("But_abbrechen"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_info, 0, 0, 1, 3);
    grid->addWidget(m_tabelle, 1, 0, 1, 3);
    grid->addWidget(m_mehrfachauswahl, 2, 0);
    grid->setColumnStretch(0, 1);
    grid->addWidget(m_ok, 2, 1);
    grid->addWidget(m_abbrechen, 2, 2);

    m_tabelle->insertColumn(OVItem::IntegerType, tr("ArtikelID"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Artikelnummer"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Beschreibung"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Hersteller"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Extern"));
    m_tabelle->insertColumn(OVItem::MengeType, tr("Bestand"));
    m_tabelle->insertColumn(OVItem::MengeType, tr("Ersatzbestand"));
    m_tabelle->insertColumn(OVItem::PreisType, tr("Preis"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Lieferhinweis"));
    m_tabelle->setColumnAlignment(SpExtern, Qt::AlignCenter);
    m_tabelle->setColumnHidden(SpArtikelId, true);
    m_tabelle->verticalHeader()->hide();
    m_tabelle->setShowGrid(false);
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setSortingEnabled(true);
    m_tabelle->horizontalHeader()->setStretchLastSection(true);

    m_tabelle->setRowCount(int(positionen.size()));
    bool kalkuliert = false;
    bool lieferhinweise = false;
    bool extern_ = false;
    // Zero pieces serve both as the baseline for comparisons and as the value of empty cells.
    const Menge null(Menge::Stueck);
    for (int row = 0; row < positionen.size(); ++row) {
        const ArtikelPosition &p = positionen.at(row);
        const TavrinArtikel &a = p.artikel();
        // Keyed by article id, so positions sharing an id keep only the last one in the hash,
        // although each still gets a row.
        m_positionen.insert(a.id(), p);
        m_tabelle->setInteger(row, SpArtikelId, a.id());
        m_tabelle->setString(row, SpArtikelnummer, a.artikelnummer());
        m_tabelle->setString(row, SpBeschreibung, a.beschreibung());
        m_tabelle->setString(row, SpHersteller, a.hersteller());
        m_tabelle->setString(row, SpExtern, a.lieferantlagermeldung());
        // The Extern column is shown only when at least one row has a supplier stock message.
        extern_ = extern_ || !a.lieferantlagermeldung().isEmpty();

        // Without positive stock the cell shows zero, and the article's stock message becomes its
        // delivery note. Rows with stock never get a note.
        if (a.bestand() > null) {
            m_tabelle->setMenge(row, SpBestand, a.bestand());
        } else {
            m_tabelle->setMenge(row, SpBestand, null);
            const QString hinweis = a.lagermeldung().simplified();
            if (!hinweis.isEmpty()) {
                m_tabelle->setString(row, SpLieferhinweis, hinweis);
                lieferhinweise = true;
            }
        }
        // Replacement stock is shown net of positive own stock: ersatzbestand 10 with bestand 4
        // gives 6, and bestand 0 leaves 10.
        Menge ersatz = a.ersatzbestand();
        if (a.bestand() > null)
            ersatz = ersatz - a.bestand();
        if (ersatz <= null) {
            m_tabelle->setMenge(row, SpErsatzbestand, null);
            m_tabelle->setText(row, SpErsatzbestand, QString());
        } else {
            m_tabelle->setMenge(row, SpErsatzbestand, ersatz);
        }
        // The price is the net price for the article's sales unit.
        const Preis preis = a.nettoPreis(a.verkaufseinheit());
        m_tabelle->setPreis(row, SpPreis, preis);
        if (preis.isZero())
            m_tabelle->setText(row, SpPreis, QString());
        kalkuliert = kalkuliert || a.kalkuliert();
    }
    // Price and replacement stock are shown only when at least one article is calculated.
    if (!kalkuliert) {
        m_tabelle->setColumnHidden(SpPreis, true);
        m_tabelle->setColumnHidden(SpErsatzbestand, true);
    }
    m_tabelle->setColumnHidden(SpLieferhinweis, !lieferhinweise);
    m_tabelle->setColumnHidden(SpExtern, !extern_);

    m_tabelle->sort(SpBestand, Qt::DescendingOrder);
    // After sorting, row 0 is the row with the highest stock.
    m_tabelle->setCurrentCell(0, SpArtikelnummer);
    m_tabelle->resizeColumnsToContents();
    // Long texts are cut rather than push stock and price out of sight.
    for (const auto &[spalte, breite] :
         {std::pair{int(SpBeschreibung), 260}, std::pair{int(SpHersteller), 140},
          std::pair{int(SpExtern), 160}, std::pair{int(SpLieferhinweis), 240}}) {
        if (m_tabelle->columnWidth(spalte) > breite)
            m_tabelle->setColumnWidth(spalte, breite);
    }

    // Only Ersatzartikel hides replacement stock, and only Zusatzartikel starts with multiple
    // selection.
    switch (modus) {
    case AuswahlModus::MehrereTreffer:
        m_info->setText(
            tr("Es wurden mehrere Artikelnummern gefunden, die mit %1 beginnen.").arg(text));
        m_mehrfachauswahl->setChecked(false);
        break;
    case AuswahlModus::Ersatzartikel:
        m_info->setText(tr("Es wurden Ersatzartikel zu %1 gefunden:").arg(text));
        setWindowTitle(tr("Ersatzartikelauswahl"));
        m_tabelle->setColumnHidden(SpErsatzbestand, true);
        m_mehrfachauswahl->setChecked(false);
        break;
    case AuswahlModus::Zusatzartikel:
        m_info->setText(tr("Es wurden Zusatzartikel für %1 gefunden:").arg(text));
        setWindowTitle(tr("Zusatzartikelauswahl"));
        m_mehrfachauswahl->setChecked(true);
        break;
    }
    slotMehrfachauswahl();

    // The dealer's configuration alone decides what the list shows.
    const TavrinConfig &config = PelkoSettings::instance()->config();
    // Applied after the mode, so the configuration can hide columns that the rows and mode left
    // visible.
    if (config.bestandAnzeige() == TavrinConfig::BestandNie) {
        m_tabelle->setColumnHidden(SpBestand, true);
        m_tabelle->setColumnHidden(SpErsatzbestand, true);
    }
    if (!config.verkaufspreisAnzeige())
        m_tabelle->setColumnHidden(SpPreis, true);

    // Wider than its start size when stock and price would otherwise need scrolling, as far
    // as the screen allows.
    int breite = 2 * m_tabelle->frameWidth() + m_tabelle->verticalScrollBar()->sizeHint().width();
    for (int spalte = 0; spalte < m_tabelle->columnCount(); ++spalte) {
        if (!m_tabelle->isColumnHidden(spalte))
            breite += m_tabelle->columnWidth(spalte);
    }
    breite += grid->contentsMargins().left() + grid->contentsMargins().right();
    const QScreen *bildschirm = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen, verfuegbar equals breite, so the width is kept or grown to breite.
    const int verfuegbar = bildschirm ? bildschirm->availableGeometry().width() - 40 : breite;
    // The dialog never gets narrower and grows at most to the screen width. With width 882 and
    // 1880 available: breite 1100 gives 1100, 2000 gives 1880, and 700 keeps 882. std::max keeps
    // the upper bound at least the lower one, as std::clamp requires.
    resize(std::clamp(breite, width(), std::max(width(), verfuegbar)), height());

    connect(m_ok, &QPushButton::clicked, this, &DlgPelkoArtikelAuswahl::slotOK);
    connect(m_abbrechen, &QPushButton::clicked, this, &DlgPelkoArtikelAuswahl::slotAbbrechen);
    connect(m_mehrfachauswahl, &QCheckBox::toggled, this,
            &DlgPelkoArtikelAuswahl::slotMehrfachauswahl);
    // Return and double click accept like OK.
    connect(m_tabelle, &OVTable::returnPressed, this, &DlgPelkoArtikelAuswahl::slotOK);
    connect(m_tabelle, &OVTable::doubleClicked, this, &DlgPelkoArtikelAuswahl::slotOK);
    m_tabelle->setFocus();
}

void DlgPelkoArtikelAuswahl::zeileWaehlen(int artikelId)
{
    // Picks the first row with the id; with no match, the selection stays as it is.
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        if (m_tabelle->integerValue(row, SpArtikelId) == artikelId) {
            m_tabelle->selectRow(row);
            m_tabelle->setCurrentCell(row, SpArtikelnummer);
            return;
        }
    }
}

QList<ArtikelPosition> DlgPelkoArtikelAuswahl::gewaehltePositionen() const
{
    QList<ArtikelPosition> liste;
    // Selected rows whose id is not in m_positionen are left out.
    for (const int row : m_tabelle->selectedRows()) {
        const int id = m_tabelle->integerValue(row, SpArtikelId);
        const auto it = m_positionen.constFind(id);
        if (it != m_positionen.cend())
            liste.append(*it);
    }
    return liste;
}

void DlgPelkoArtikelAuswahl::slotOK()
{
    accept();
}

void DlgPelkoArtikelAuswahl::slotAbbrechen()
{
    reject();
}

void DlgPelkoArtikelAuswahl::slotMehrfachauswahl()
{
    if (m_mehrfachauswahl->isChecked()) {
        m_tabelle->setSelectionMode(QAbstractItemView::MultiSelection);
    } else {
        // Clearing first keeps a selection from multiple mode out of single mode; row 0 then
        // becomes current.
        m_tabelle->clearSelection();
        m_tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tabelle->setCurrentCell(0, SpArtikelnummer);
    }
}
