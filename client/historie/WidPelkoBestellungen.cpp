/*
 * Shows the shop's records in a history view: a tree groups orders, delivery notes and offers by
 * kind and day, and the right side shows the chosen record's header, positions and totals with its
 * action buttons. neuLaden requests all three kinds from the server, and ausAntwortFuellen
 * rebuilds the tree and the id maps that every lookup through datensatz() uses; records made
 * between refreshes go on top through bestellungHinzufuegen and angebotHinzufuegen. Tree items
 * carry kind and id in data roles, and m_auswahlAktiv mutes the selection slot while code changes
 * the tree. Printing, reordering and editing leave through signals; conversion, deletion and
 * customer change send their own requests.
 */
#include "WidPelkoBestellungen.h"

#include "AuftragsAnfragen.h"
#include "AuftragsDeaktivierung.h"
#include "AuftragsKonvertierung.h"
#include "AuftragsKundenWechsel.h"
#include "AuftragsListe.h"
#include "BestellteMengen.h"
#include "CsvExport.h"
#include "DateTexts.h"
#include "DlgPelkoAuftragsKundenWechsel.h"
#include "DlgPelkoBestellen.h"
#include "InfoBox.h"
#include "OVItem.h"
#include "OVTable.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"

#include <QAction>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Data roles in column 0 of each tree item: the kind holds -1 for kind and day groups, which lets
// slotItemClicked tell groups from records.
constexpr int TypRolle = Qt::UserRole;
constexpr int IdRolle = Qt::UserRole + 1;
// Text of every detail label that has no value.
const QString Leer = QStringLiteral("-");
// Gross totals of the positions stand out.
const QColor BruttoFarbe(255, 212, 132);

QLabel *wertLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(Leer, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton *knopf(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QString datumText(const QDateTime &dateTime)
{
    return dateTimeToText(dateTime, false);
}

} // namespace

WidPelkoBestellungen::WidPelkoBestellungen(QWidget *parent)
    : QWidget(parent)
{
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("Lineed_filter"));
    m_filter->setPlaceholderText(tr("Suchen: Nummer, Artikelnummer, Text"));
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeWidget"));
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setRootIsDecorated(true);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Datum"), tr("Preis")});
    m_tree->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_aktualisieren = knopf(tr("Akt&ualisieren"), "But_aktualisieren", this);

    auto *links = new QVBoxLayout;
    links->addWidget(m_filter);
    links->addWidget(m_tree, 1);
    links->addWidget(m_aktualisieren);

    auto *kopf = new QGridLayout;
    // Each pair takes two grid columns, caption at col*2 and value at col*2+1, so col 1 lands in
    // columns 2 and 3; the buddy ties the caption to its value label.
    const auto paar = [&](int row, int col, const QString &text, QLabel *wert) {
        auto *fest = new QLabel(text, this);
        fest->setBuddy(wert);
        kopf->addWidget(fest, row, col * 2);
        kopf->addWidget(wert, row, col * 2 + 1);
    };
    m_datum = wertLabel("Lblv_datum", this);
    m_belegnummer = wertLabel("Lblv_belegnummer", this);
    m_inBearbeitungSeit = wertLabel("Lblv_in_bearbeitung_seit", this);
    m_mitarbeiter = wertLabel("Lblv_mitarbeiter", this);
    m_bestellnummer = wertLabel("Lblv_bestellnummer", this);
    m_besteller = wertLabel("Lblv_besteller", this);
    m_bemerkung = wertLabel("Lblv_bemerkung", this);
    m_bemerkung->setWordWrap(true);
    paar(0, 0, tr("Erstellt am:"), m_datum);
    paar(0, 1, tr("Belegnummer:"), m_belegnummer);
    paar(1, 0, tr("In Bearbeitung:"), m_inBearbeitungSeit);
    paar(1, 1, tr("Mitarbeiter:"), m_mitarbeiter);
    paar(2, 0, tr("Bestellnummer:"), m_bestellnummer);
    paar(2, 1, tr("Besteller:"), m_besteller);
    kopf->setColumnStretch(1, 1);
    kopf->setColumnStretch(3, 1);

    m_drucken = knopf(tr("Drucken"), "But_drucken", this);
    auto *druckMenue = new QMenu(m_drucken);
    const struct
    {
        int code;
        QString text;
    } druckArten[] = {{AlsPdf, tr("Als PDF öffnen")},
                      {Standarddrucker, tr("Standarddrucker")},
                      {Druckerauswahl, tr("Druckerauswahl")}};
    // Each action carries its print code as data, which slotDrucken passes on unchanged.
    for (const auto &art : druckArten)
        druckMenue->addAction(art.text)->setData(art.code);
    m_drucken->setMenu(druckMenue);
    connect(druckMenue, &QMenu::triggered, this, &WidPelkoBestellungen::slotDrucken);

    auto *bemerkungZeile = new QHBoxLayout;
    auto *bemerkungFest = new QLabel(tr("Bemerkung:"), this);
    bemerkungZeile->addWidget(bemerkungFest);
    bemerkungZeile->addWidget(m_bemerkung, 1);
    bemerkungZeile->addWidget(m_drucken);

    m_tabelle = new OVTable(this);
    m_tabelle->setObjectName(QStringLiteral("Tab_bestellung"));
    // The order here has to match the column constants, because insertColumn appends and later
    // code addresses columns by those constants; the last header is replaced by the currency name
    // in preiseAnwenden.
    const struct
    {
        int typ;
        QString kopf;
    } spalten[SpaltenAnzahl] = {
        {OVItem::IntegerType, tr("ArtikelID")}, {OVItem::StringType, tr("Artikelnummer")},
        {OVItem::StringType, tr("Hersteller")}, {OVItem::StringType, tr("Beschreibung")},
        {OVItem::MengeType, tr("Menge")},       {OVItem::PreisType, tr("Listenpreis")},
        {OVItem::PreisType, tr("Einzelpreis")}, {OVItem::PreisType, tr("Netto")},
        {OVItem::PreisType, tr("Brutto")},      {OVItem::PreisType, QStringLiteral("-")},
    };
    for (const auto &spalte : spalten)
        m_tabelle->insertColumn(spalte.typ, spalte.kopf);
    // The article id is filled per row but never shown.
    m_tabelle->setColumnHidden(SpArtikelId, true);
    m_tabelle->setColumnColor(SpBrutto, BruttoFarbe);
    m_tabelle->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->verticalHeader()->hide();
    m_tabelle->horizontalHeader()->setStretchLastSection(true);

    m_preise = new QWidget(this);
    m_preise->setObjectName(QStringLiteral("wid_preise"));
    m_netto = wertLabel("Lblv_netto", m_preise);
    m_brutto = wertLabel("Lblv_brutto", m_preise);
    auto *preisZeile = new QHBoxLayout(m_preise);
    preisZeile->setContentsMargins(0, 0, 0, 0);
    preisZeile->addWidget(new QLabel(tr("Netto:"), m_preise));
    preisZeile->addWidget(m_netto);
    preisZeile->addSpacing(12);
    preisZeile->addWidget(new QLabel(tr("Brutto:"), m_preise));
    preisZeile->addWidget(m_brutto);

    m_loeschen = knopf(tr("&Löschen..."), "But_loeschen", this);
    m_kundeWechseln = knopf(tr("Kunde wechseln..."), "But_kunde_wechseln", this);
    m_erneutBestellen = knopf(tr("Erneut bestellen"), "But_erneut_bestellen", this);
    m_erneutBestellen->setToolTip(
        tr("Die Artikel dieses Belegs zu aktuellen Preisen in einen Arbeitsbereich übernehmen"));
    m_bearbeiten = knopf(tr("B&earbeiten"), "But_bearbeiten", this);
    m_bestellen = knopf(tr("&Bestellen..."), "But_bestellen", this);

    auto *unten = new QHBoxLayout;
    unten->addWidget(m_preise);
    unten->addStretch(1);
    // All five action buttons share the bottom row; detailsLeeren hides them and anzeigen shows
    // the ones that fit the record's kind.
    for (QPushButton *button :
         {m_loeschen, m_kundeWechseln, m_erneutBestellen, m_bearbeiten, m_bestellen})
        unten->addWidget(button);

    auto *rechts = new QVBoxLayout;
    rechts->addLayout(kopf);
    rechts->addLayout(bemerkungZeile);
    rechts->addWidget(m_tabelle, 1);
    rechts->addLayout(unten);

    auto *layout = new QHBoxLayout(this);
    // The tree side gets 2 of 7 stretch units and the detail side 5.
    layout->addLayout(links, 2);
    layout->addLayout(rechts, 5);

    // Selection changes rather than clicks, so moving with the keyboard also shows the record.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            &WidPelkoBestellungen::slotItemClicked);
    connect(m_aktualisieren, &QPushButton::clicked, this, &WidPelkoBestellungen::slotAktualisieren);
    connect(m_bestellen, &QPushButton::clicked, this, &WidPelkoBestellungen::slotAngebotBestellen);
    connect(m_loeschen, &QPushButton::clicked, this, &WidPelkoBestellungen::slotLoeschen);
    connect(m_kundeWechseln, &QPushButton::clicked, this, &WidPelkoBestellungen::slotKundeWechseln);
    connect(m_filter, &QLineEdit::textChanged, this, &WidPelkoBestellungen::filtern);
    // An empty list leaves the edit button without a menu and gives the reorder menu only the
    // new-workspace entry.
    setArbeitsbereiche({});

    // The kind groups must exist before any record is added, since eintragAnlegen hangs day nodes
    // under m_arten[typ].gruppe.
    gruppenErzeugen();
    detailsLeeren();
}

bool WidPelkoBestellungen::eventFilter(QObject *watched, QEvent *event)
{
    // Only a non-empty filter takes Escape; on an empty one the key goes on to the normal
    // handling.
    if (watched == m_filter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WidPelkoBestellungen::gruppenErzeugen()
{
    // Clearing the tree deletes every item, so each group pointer and day map in m_arten is
    // replaced below.
    m_tree->clear();
    // Indexed by kind value, so the names follow the kind numbers, not the display order of the
    // loop.
    const QString namen[3] = {tr("Anfragen/Angebote"), tr("Bestellungen"), tr("Lieferscheine")};
    // Orders first, then delivery notes, then offers.
    for (const int typ :
         {TavrinDatensatz::Bestellung, TavrinDatensatz::Lieferschein, TavrinDatensatz::Angebot}) {
        auto *gruppe = new QTreeWidgetItem(m_tree, {namen[typ]});
        // A group's kind of -1 makes slotItemClicked ignore it.
        gruppe->setData(0, TypRolle, -1);
        // Offer groups get no sum, so only orders and delivery notes get the bold, right-aligned
        // total column.
        if (typ != TavrinDatensatz::Angebot) {
            QFont fett = gruppe->font(0);
            fett.setWeight(QFont::Bold);
            gruppe->setFont(0, fett);
            gruppe->setFont(1, fett);
            gruppe->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        m_arten[typ].gruppe = gruppe;
        m_arten[typ].tage.clear();
    }
}

void WidPelkoBestellungen::neuLaden()
{
    ++m_neuGeladen;
    // Selection stays muted during the whole blocking request, so clicks on the emptied tree do
    // nothing.
    m_auswahlAktiv = false;
    gruppenErzeugen();
    m_angebote.clear();
    m_bestellungen.clear();
    m_lieferscheine.clear();
    // Until the answer arrives, and for good if the request fails, the ordered quantities stay
    // empty.
    BestellteMengen::instance().leeren();
    detailsLeeren();

    AuftragsAnfragen anfragen;
    // An id of -1 requests every record of the kind, without print output.
    anfragen.add(TavrinDatensatz::Bestellung, -1, AuftragsAnfragen::KeineDruckausgabe, true);
    anfragen.add(TavrinDatensatz::Angebot, -1, AuftragsAnfragen::KeineDruckausgabe, true);
    anfragen.add(TavrinDatensatz::Lieferschein, -1, AuftragsAnfragen::KeineDruckausgabe, true);
    TavrinMessage request;
    request.setContent(anfragen.toDocument());
    // send() waits in a loop during which this widget may be deleted; the guarded pointer shows
    // that afterwards.
    const QPointer<WidPelkoBestellungen> self(this);
    PelkoConnector connector(request);
    connect(&connector, &PelkoConnector::stateChanged, this, &WidPelkoBestellungen::stateChanged);
    const bool gesendet = connector.send(TavrinRequestType::Auftragsanfrage);
    if (!self)
        return;
    // After a failure the groups stay empty and selection is turned back on; the connector has
    // reported the error.
    if (!gesendet) {
        m_auswahlAktiv = true;
        return;
    }
    ausAntwortFuellen(connector.response());
}

void WidPelkoBestellungen::ausAntwortFuellen(const TavrinMessage &antwort)
{
    m_auswahlAktiv = false;
    // The answer may have come while another refresh ran in the wait loop: that one's tree
    // is replaced by this one.
    gruppenErzeugen();
    detailsLeeren();
    m_angebote.clear();
    m_bestellungen.clear();
    m_lieferscheine.clear();
    BestellteMengen::instance().leeren();
    const AuftragsListe liste(antwort);
    // With this setting on, delivery notes count toward ordered quantities as orders do.
    const bool lieferscheineZaehlen = PelkoSettings::instance()->lieferscheineInBestelltstatus();

    // The server lists oldest first; walking backwards puts the newest at the top.
    Preis summeBestellungen;
    const QList<TavrinBestellung> &bestellungen = liste.bestellungen();
    for (auto it = bestellungen.crbegin(); it != bestellungen.crend(); ++it) {
        m_bestellungen.insert(it->id(), *it);
        // Gross totals add up for the group row: orders of 10,00 and 5,50 show 15,50 beside the
        // orders group.
        summeBestellungen = summeBestellungen + it->endpreisBrutto();
        eintragAnlegen(TavrinDatensatz::Bestellung, *it, it->endpreisBrutto(), false);
        BestellteMengen::instance().hinzufuegen(*it);
    }
    Preis summeLieferscheine;
    const QList<TavrinLieferschein> &lieferscheine = liste.lieferscheine();
    for (auto it = lieferscheine.crbegin(); it != lieferscheine.crend(); ++it) {
        m_lieferscheine.insert(it->id(), *it);
        summeLieferscheine = summeLieferscheine + it->endpreisBrutto();
        eintragAnlegen(TavrinDatensatz::Lieferschein, *it, it->endpreisBrutto(), false);
        if (lieferscheineZaehlen)
            BestellteMengen::instance().hinzufuegen(*it);
    }
    // Offers add neither a group sum nor ordered quantities.
    const QList<TavrinAngebot> &angebote = liste.angebote();
    for (auto it = angebote.crbegin(); it != angebote.crend(); ++it) {
        m_angebote.insert(it->id(), *it);
        eintragAnlegen(TavrinDatensatz::Angebot, *it, it->endpreisBrutto(), false);
    }

    for (const Art &art : m_arten)
        art.gruppe->setExpanded(true);
    m_arten[TavrinDatensatz::Bestellung].gruppe->setText(1, summeBestellungen.toText());
    m_arten[TavrinDatensatz::Lieferschein].gruppe->setText(1, summeLieferscheine.toText());
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(1);
    // Runs after all items exist so the tree's price column is shown or hidden once for all of
    // them; filtern then applies the current search to the new items.
    preiseAnwenden();
    filtern();
    m_auswahlAktiv = true;
}

QTreeWidgetItem *WidPelkoBestellungen::eintragAnlegen(int typ, const TavrinDatensatz &ds,
                                                      const Preis &preis, bool oben)
{
    Art &art = m_arten[typ];
    const QString tag = dateToText(ds.datumzeit().date());
    QTreeWidgetItem *gruppe = art.tage.value(tag);
    if (!gruppe) {
        gruppe = new QTreeWidgetItem({tag});
        gruppe->setData(0, TypRolle, -1);
        // A record added between refreshes is the newest: its day goes on top.
        if (oben)
            art.gruppe->insertChild(0, gruppe);
        else
            art.gruppe->addChild(gruppe);
        art.tage.insert(tag, gruppe);
    }
    // Column 0 shows the id and column 1 the given price with a euro sign; kind and id go into
    // data roles for later lookups.
    auto *item = new QTreeWidgetItem({QString::number(ds.id()), tr("%1 €").arg(preis.toText())});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, TypRolle, typ);
    item->setData(0, IdRolle, ds.id());
    // The record number appears only as a tooltip, and only when there is one.
    if (!ds.belegnummer().isEmpty())
        item->setToolTip(0, ds.belegnummer());
    if (oben)
        gruppe->insertChild(0, item);
    else
        gruppe->addChild(item);
    return item;
}

void WidPelkoBestellungen::preiseAnwenden()
{
    PelkoSettings *settings = PelkoSettings::instance();
    // Prices show only when the configuration allows selling prices and the user's setting asks
    // for them.
    const bool zeigen = settings->config().verkaufspreisAnzeige() && settings->verkaufspreise();
    m_preise->setVisible(zeigen);
    // Every column from Einzelpreis to the extra-currency column follows the one switch; the range
    // relies on the column constants keeping the order of the spalten table.
    for (int spalte = SpEinzelpreis; spalte <= SpZusatzwaehrung; ++spalte)
        m_tabelle->setColumnHidden(spalte, !zeigen);
    if (zeigen)
        m_tabelle->setHeaderText(SpZusatzwaehrung, settings->zusatzWaehrung());
    m_tree->setColumnHidden(1, !zeigen);
}

void WidPelkoBestellungen::detailsLeeren()
{
    for (QLabel *label : {m_datum, m_belegnummer, m_inBearbeitungSeit, m_mitarbeiter,
                          m_bestellnummer, m_besteller, m_bemerkung, m_netto, m_brutto})
        label->setText(Leer);
    m_tabelle->setRowCount(0);
    for (QPushButton *button :
         {m_bestellen, m_bearbeiten, m_kundeWechseln, m_loeschen, m_erneutBestellen})
        button->hide();
    m_drucken->setEnabled(false);
    // Kind and id of -1 make datensatz() find nothing, so every action slot returns without
    // acting.
    m_aktuellTyp = -1;
    m_aktuellId = -1;
}

// Returns a pointer into the map of its kind, which a refresh clears; the slots below copy what
// they need before a dialog or request lets a refresh run.
const TavrinDatensatz *WidPelkoBestellungen::datensatz(int typ, int id) const
{
    switch (typ) {
    case TavrinDatensatz::Angebot: {
        const auto it = m_angebote.constFind(id);
        return it == m_angebote.cend() ? nullptr : &*it;
    }
    case TavrinDatensatz::Bestellung: {
        const auto it = m_bestellungen.constFind(id);
        return it == m_bestellungen.cend() ? nullptr : &*it;
    }
    case TavrinDatensatz::Lieferschein: {
        const auto it = m_lieferscheine.constFind(id);
        return it == m_lieferscheine.cend() ? nullptr : &*it;
    }
    default:
        return nullptr;
    }
}

void WidPelkoBestellungen::slotItemClicked()
{
    // Muted while code rebuilds or selects, so a half-built tree is never shown and a programmatic
    // selection does not show a record twice.
    if (!m_auswahlAktiv)
        return;
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    // The item knows its kind: an order and an offer may share an id.
    const int typ = item->data(0, TypRolle).toInt();
    // Groups carry a kind of -1 and no id, so they never reach anzeigen.
    if (typ < 0 || !item->data(0, IdRolle).isValid())
        return;
    anzeigen(typ, item->data(0, IdRolle).toInt());
}

void WidPelkoBestellungen::anzeigen(int typ, int id)
{
    const TavrinDatensatz *ds = datensatz(typ, id);
    if (!ds)
        return;
    PelkoSettings *settings = PelkoSettings::instance();
    m_auswahlAktiv = false;
    m_aktuellTyp = typ;
    m_aktuellId = id;
    const bool angebot = typ == TavrinDatensatz::Angebot;
    // Moving a delivery note needs a second profile to move it to.
    m_kundeWechseln->setVisible(typ == TavrinDatensatz::Lieferschein &&
                                settings->profileCount() > 1);
    m_bestellen->setVisible(angebot);
    m_bearbeiten->setVisible(angebot);
    m_loeschen->setVisible(angebot);
    // Orders and delivery notes can be ordered again; offers are edited, ordered or deleted
    // instead.
    m_erneutBestellen->setVisible(!angebot);

    m_datum->setText(datumText(ds->datumzeit()));
    m_netto->setText(tr("<b>%1 €</b>").arg(ds->endpreisNetto().toText()));
    if (settings->zusatzWaehrungAnzeigen()) {
        // Example: a gross total of 100,00 at a rate of 1,1 shows 110,00 in the extra currency,
        // with the rate printed to at most six significant digits.
        const Preis umgerechnet(ds->endpreisBrutto().value() * settings->zusatzWaehrungsKurs());
        m_brutto->setText(tr("%1 € (%2 %3, Kurs: %4)")
                              .arg(ds->endpreisBrutto().toText(), umgerechnet.toText(),
                                   settings->zusatzWaehrung(),
                                   QString::number(settings->zusatzWaehrungsKurs(), 'g', 6)));
    } else {
        m_brutto->setText(tr("%1 €").arg(ds->endpreisBrutto().toText()));
    }
    m_belegnummer->setText(ds->belegnummer());
    m_bestellnummer->setText(ds->bestellnummer());
    m_besteller->setText(ds->bestellername());
    m_bemerkung->setText(ds->bemerkung());
    m_mitarbeiter->setText(ds->mitarbeiter());
    m_inBearbeitungSeit->setText(
        ds->inBearbeitungSeit().isNull() ? Leer : datumText(ds->inBearbeitungSeit()));
    // Server fields that came empty show the dash, as in a cleared panel.
    for (QLabel *label :
         {m_belegnummer, m_bestellnummer, m_besteller, m_bemerkung, m_mitarbeiter}) {
        if (label->text().isEmpty())
            label->setText(Leer);
    }

    // Spans must be cleared as well: text rows of the previous record set spans that zeileFuellen
    // only adds, never removes.
    m_tabelle->setRowCount(0);
    m_tabelle->clearSpans();
    m_tabelle->setRowCount(ds->anzahlPositionen());
    for (int i = 0; i < ds->anzahlPositionen(); ++i)
        zeileFuellen(i, *ds, i);
    m_tabelle->resizeColumnsToContents();
    m_drucken->setEnabled(true);
    m_auswahlAktiv = true;
}

// Exports only article and manual lines; text and price-only lines are left out, and with no
// record chosen the row list is empty.
QByteArray WidPelkoBestellungen::csvInhalt() const
{
    QList<QStringList> zeilen;
    if (const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId)) {
        for (int i = 0; i < ds->anzahlPositionen(); ++i) {
            const TavrinDatensatz::Position &p = ds->position(i);
            if (p.typ != TavrinDatensatz::Artikelzeile && p.typ != TavrinDatensatz::ManuelleZeile)
                continue;
            zeilen.append(
                {p.artikelnummer, p.hersteller, CsvExport::zahl(p.menge.value()), p.beschreibung});
        }
    }
    return CsvExport::inhalt(
        {tr("Artikelnummer"), tr("Hersteller"), tr("Menge"), tr("Beschreibung")}, zeilen);
}

void WidPelkoBestellungen::slotCsvExport()
{
    const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId);
    if (!ds) {
        InfoBox::information(tr("Bitte wählen Sie zuerst einen Beleg aus."));
        return;
    }
    // The record number names the file; characters a file name cannot hold become dashes.
    QString name = ds->belegnummer();
    // Example: record number "AB 17/2" gives the file "AB-17-2.csv".
    for (QChar &c : name) {
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'-';
    }
    // Only an empty number falls back to the translated word; a number made only of dashes is
    // kept.
    if (name.isEmpty())
        name = tr("Beleg");
    CsvExport::speichern(this, name + QStringLiteral(".csv"), csvInhalt());
}

void WidPelkoBestellungen::zeileFuellen(int row, const TavrinDatensatz &ds, int i)
{
    const TavrinDatensatz::Position &p = ds.position(i);
    const bool artikel =
        p.typ == TavrinDatensatz::Artikelzeile || p.typ == TavrinDatensatz::ManuelleZeile;
    // Lines that are neither article lines nor price lines without an article are text rows: the
    // description spans from the article number column to the last one.
    if (!artikel && p.typ != TavrinDatensatz::PreiszeileOhneArtikel) {
        m_tabelle->setSpan(row, SpArtikelnummer, 1, SpaltenAnzahl - SpArtikelnummer);
        m_tabelle->setString(row, SpArtikelnummer, p.beschreibung);
        m_tabelle->setRowShade(row, 110);
        return;
    }
    m_tabelle->setRowShade(row, 100);
    m_tabelle->setInteger(row, SpArtikelId, p.artikelid);
    // Price lines without an article leave article number, maker and list price blank but keep
    // description, quantity and the computed prices.
    m_tabelle->setString(row, SpArtikelnummer, artikel ? p.artikelnummer : QString());
    m_tabelle->setString(row, SpHersteller, artikel ? p.hersteller : QString());
    m_tabelle->setString(row, SpBeschreibung, p.beschreibung);
    m_tabelle->setMenge(row, SpMenge, p.menge);
    if (artikel)
        m_tabelle->setPreis(row, SpListenpreis, ds.listenpreisProStueck(i));
    else
        m_tabelle->setText(row, SpListenpreis, QString());
    m_tabelle->setPreis(row, SpEinzelpreis, ds.nettopreisProStueck(i));
    m_tabelle->setPreis(row, SpNetto, ds.nettoGesamt(i));
    const Preis brutto = ds.bruttoGesamt(i);
    m_tabelle->setPreis(row, SpBrutto, brutto);
    // Filled even while hidden, converted from the line's gross total at the current rate.
    m_tabelle->setPreis(row, SpZusatzwaehrung,
                        Preis(brutto.value() * PelkoSettings::instance()->zusatzWaehrungsKurs()));
}

void WidPelkoBestellungen::bestellungHinzufuegen(const TavrinBestellung &bestellung)
{
    m_hinzugefuegt.append(QStringLiteral("bestellung %1").arg(bestellung.id()));
    m_auswahlAktiv = false;
    BestellteMengen::instance().hinzufuegen(bestellung);
    // The sum is read back from the group's text, so it must stay in the format toText writes.
    QTreeWidgetItem *gruppe = m_arten[TavrinDatensatz::Bestellung].gruppe;
    // The gross total, as a refresh shows and sums it: a net amount added to the sum of gross
    // amounts would give a total that is neither.
    gruppe->setText(1, (Preis::fromText(gruppe->text(1)) + bestellung.endpreisBrutto()).toText());
    m_bestellungen.insert(bestellung.id(), bestellung);
    QTreeWidgetItem *item =
        eintragAnlegen(TavrinDatensatz::Bestellung, bestellung, bestellung.endpreisBrutto(), true);
    m_auswahlAktiv = true;
    m_tree->clearSelection();
    // Day node and kind group are opened so the new item can be seen.
    item->parent()->setExpanded(true);
    gruppe->setExpanded(true);
    // Muted around setCurrentItem, so the record is shown once, by the explicit anzeigen call
    // below.
    m_auswahlAktiv = false;
    m_tree->setCurrentItem(item);
    m_auswahlAktiv = true;
    anzeigen(TavrinDatensatz::Bestellung, bestellung.id());
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(1);
    // The new item is hidden at once if it does not match the current search.
    filtern();
}

void WidPelkoBestellungen::angebotHinzufuegen(const TavrinAngebot &angebot)
{
    m_hinzugefuegt.append(QStringLiteral("angebot %1").arg(angebot.id()));
    m_angebote.insert(angebot.id(), angebot);
    QTreeWidgetItem *item =
        eintragAnlegen(TavrinDatensatz::Angebot, angebot, angebot.endpreisBrutto(), true);
    // Unlike a new order, ordered quantities and the group sum stay as they are: offers have
    // neither.
    m_tree->clearSelection();
    item->parent()->setExpanded(true);
    m_arten[TavrinDatensatz::Angebot].gruppe->setExpanded(true);
    m_auswahlAktiv = false;
    m_tree->setCurrentItem(item);
    m_auswahlAktiv = true;
    anzeigen(TavrinDatensatz::Angebot, angebot.id());
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(1);
    filtern();
}

void WidPelkoBestellungen::setArbeitsbereiche(const QStringList &titel)
{
    m_arbeitsbereiche = titel;
    // Removing the old connection first keeps repeated calls from connecting the click several
    // times.
    disconnect(m_bearbeiten, &QPushButton::clicked, this,
               &WidPelkoBestellungen::slotAngebotBearbeiten);
    // Deleting the old menu deletes its actions and with them their connections.
    delete m_bearbeiten->menu();
    m_bearbeiten->setMenu(nullptr);
    // With two or more workspaces the button opens a menu whose action data gives
    // slotAngebotBearbeiten the target index; with one or none a plain click sends index 0.
    if (titel.size() >= 2) {
        auto *menu = new QMenu(m_bearbeiten);
        for (int i = 0; i < titel.size(); ++i) {
            QAction *action = menu->addAction(titel.at(i));
            action->setData(i);
            connect(action, &QAction::triggered, this,
                    &WidPelkoBestellungen::slotAngebotBearbeiten);
        }
        m_bearbeiten->setMenu(menu);
    } else {
        connect(m_bearbeiten, &QPushButton::clicked, this,
                &WidPelkoBestellungen::slotAngebotBearbeiten);
    }

    // Ordering again always offers a new workspace besides the open ones.
    delete m_erneutBestellen->menu();
    auto *menu = new QMenu(m_erneutBestellen);
    for (int i = 0; i < titel.size(); ++i)
        menu->addAction(titel.at(i))->setData(i);
    menu->addSeparator();
    // -1 marks the new-workspace entry; the index is passed on with wantErneuteBestellung
    // unchanged.
    menu->addAction(tr("Neuer Arbeitsbereich"))->setData(-1);
    m_erneutBestellen->setMenu(menu);
    // The menu is new on each call, so this connection is made once per menu and goes away with
    // it.
    connect(menu, &QMenu::triggered, this, &WidPelkoBestellungen::slotErneutBestellen);
}

void WidPelkoBestellungen::slotAktualisieren()
{
    neuLaden();
}

void WidPelkoBestellungen::slotDrucken(QAction *action)
{
    // Needs a shown record with a positive id; the action's data is the print code set in the
    // constructor.
    if (!action || m_aktuellTyp < 0 || m_aktuellId <= 0)
        return;
    emit druckGewuenscht(m_aktuellTyp, m_aktuellId, action->data().toInt());
}

void WidPelkoBestellungen::slotErneutBestellen(QAction *action)
{
    if (!action || m_aktuellTyp < 0)
        return;
    const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId);
    // An order is built from the shown record, whatever its kind, and sent with the chosen
    // workspace index.
    if (ds)
        emit wantErneuteBestellung(TavrinBestellung(*ds), action->data().toInt());
}

void WidPelkoBestellungen::slotAngebotBearbeiten()
{
    const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId);
    if (m_aktuellTyp != TavrinDatensatz::Angebot || !ds)
        return;
    const auto *action = qobject_cast<const QAction *>(sender());
    const int index = action ? action->data().toInt() : 0;
    emit wantAngebotsBearbeitung(TavrinAngebot(*ds), index);
}

void WidPelkoBestellungen::slotAngebotBestellen()
{
    const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId);
    if (m_aktuellTyp != TavrinDatensatz::Angebot || !ds)
        return;
    int zustellgebuehrId = -1;
    QString bemerkung;
    QString bestellername;
    {
        // An offer can only become an order: the choice between the two is hidden. The
        // dialog writes its recall lists when it goes, before the request is sent.
        DlgPelkoBestellen dialog(ds->gesamtgewicht(), this);
        dialog.setAuftragstypVerborgen(true);
        if (dialog.exec() != QDialog::Accepted)
            return;
        zustellgebuehrId = dialog.zustellgebuehrId();
        bemerkung = dialog.bemerkungText();
        bestellername = dialog.bestellerText();
    }
    angebotKonvertieren(zustellgebuehrId, bemerkung, bestellername);
}

void WidPelkoBestellungen::angebotKonvertieren(int zustellgebuehrId, const QString &bemerkung,
                                               const QString &bestellername)
{
    // Looked up again instead of handed in, since the dialog's event loop may have refreshed the
    // maps.
    const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId);
    if (m_aktuellTyp != TavrinDatensatz::Angebot || !ds)
        return;
    AuftragsKonvertierung konvertierung;
    konvertierung.setZustellgebuehrId(zustellgebuehrId);
    konvertierung.setBemerkung(bemerkung);
    konvertierung.setBestellername(bestellername);
    konvertierung.setDatensatzId(ds->id());
    konvertierung.setQuelltyp(TavrinDatensatz::Angebot);
    konvertierung.setZieltyp(TavrinDatensatz::Bestellung);
    TavrinMessage request;
    request.setContent(konvertierung.toDocument());
    const QPointer<WidPelkoBestellungen> self(this);
    PelkoConnector connector(request);
    connect(&connector, &PelkoConnector::stateChanged, this, &WidPelkoBestellungen::stateChanged);
    // Ends on a failed request as well as on a deleted widget.
    if (!connector.send(TavrinRequestType::Auftragskonvertierung) || !self)
        return;
    const AuftragsListe liste(connector.response());
    // The answer's first order is added on top and shown; an answer without orders changes nothing
    // in the view.
    if (!liste.bestellungen().isEmpty())
        bestellungHinzufuegen(TavrinBestellung(liste.bestellungen().first()));
}

void WidPelkoBestellungen::slotLoeschen()
{
    const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId);
    if (m_aktuellTyp != TavrinDatensatz::Angebot || !ds)
        return;
    // Id and number are copied before the question box, whose event loop may replace the maps.
    const int id = ds->id();
    const QString belegnummer = ds->belegnummer();
    const int antwort =
        InfoBox::warning(tr("Soll das Angebot %1 wirklich gelöscht werden?").arg(belegnummer),
                         tr("Ja"), tr("Nein"), QString(), 1, 1);
    // Only answer 0, the first button, goes on to delete.
    if (antwort != 0)
        return;
    AuftragsDeaktivierung deaktivierung;
    deaktivierung.setAuftragsId(id);
    TavrinMessage request;
    request.setContent(deaktivierung.toDocument());
    const QPointer<WidPelkoBestellungen> self(this);
    // The connector lives in its own block, so it is destroyed before the box opens and before the
    // reload.
    bool gesendet = false;
    {
        PelkoConnector connector(request);
        connect(&connector, &PelkoConnector::stateChanged, this,
                &WidPelkoBestellungen::stateChanged);
        gesendet = connector.send(TavrinRequestType::Auftragsdeaktivierung);
    }
    if (!self)
        return;
    if (gesendet)
        InfoBox::information(tr("Das Angebot %1 wurde gelöscht.").arg(belegnummer));
    // The list is reloaded whatever the request's outcome.
    if (self)
        neuLaden();
}

void WidPelkoBestellungen::slotKundeWechseln()
{
    const TavrinDatensatz *ds = datensatz(m_aktuellTyp, m_aktuellId);
    if (m_aktuellTyp != TavrinDatensatz::Lieferschein || !ds)
        return;
    const int id = ds->id();
    const QPointer<WidPelkoBestellungen> self(this);
    QString profil;
    {
        DlgPelkoAuftragsKundenWechsel dialog(this);
        // The widget may be deleted while the dialog runs, so self is checked before anything
        // else.
        if (dialog.exec() != QDialog::Accepted || !self)
            return;
        profil = dialog.gewaehltesProfil();
    }
    // Empty when no other profile was offered.
    if (profil.isEmpty())
        return;
    PelkoSettings *settings = PelkoSettings::instance();
    const int kundennummer = settings->kundennummer(profil);
    bool gesendet = false;
    {
        AuftragsKundenWechsel wechsel;
        wechsel.setDatensatztyp(TavrinDatensatz::Lieferschein);
        wechsel.setDatensatzId(id);
        wechsel.setZielKundennummer(kundennummer);
        // The request carries the target profile's customer number and its stored password.
        wechsel.setZielKundenpasswort(settings->passwort(profil));
        TavrinMessage request;
        request.setContent(wechsel.toDocument());
        PelkoConnector connector(request);
        connect(&connector, &PelkoConnector::stateChanged, this,
                &WidPelkoBestellungen::stateChanged);
        gesendet = connector.send(TavrinRequestType::Auftragskundenwechsel);
    }
    if (!self || !gesendet)
        return;
    InfoBox::information(
        tr("Der Lieferschein wurde zur Kundennummer %1 verschoben.").arg(kundennummer));
    if (self)
        neuLaden();
}

bool WidPelkoBestellungen::passt(const TavrinDatensatz &ds, const QString &muster) const
{
    const auto enthaelt = [&](const QString &text) {
        return text.contains(muster, Qt::CaseInsensitive);
    };
    // The id matches as plain digits, the text fields case-insensitively: pattern "17" matches id
    // 1170 and record number "AB-17".
    if (QString::number(ds.id()).contains(muster) || enthaelt(ds.belegnummer()) ||
        enthaelt(ds.bestellnummer()) || enthaelt(ds.bemerkung()) || enthaelt(ds.bestellername()))
        return true;
    for (const TavrinDatensatz::Position &p : ds.positionen()) {
        // Positions match on article number, description and maker number; the maker's name does
        // not count.
        if (enthaelt(p.artikelnummer) || enthaelt(p.beschreibung) || enthaelt(p.herstellernummer))
            return true;
    }
    return false;
}

void WidPelkoBestellungen::filtern()
{
    // The pattern is trimmed, so spaces alone count as no search and show everything.
    const QString muster = m_filter->text().trimmed();
    for (Art &art : m_arten) {
        for (QTreeWidgetItem *tag : std::as_const(art.tage)) {
            bool sichtbar = false;
            for (int i = 0; i < tag->childCount(); ++i) {
                QTreeWidgetItem *item = tag->child(i);
                // Each item finds its record by its own kind and id; an item whose record is
                // missing shows only while the search is empty.
                const TavrinDatensatz *ds =
                    datensatz(item->data(0, TypRolle).toInt(), item->data(0, IdRolle).toInt());
                const bool passend = muster.isEmpty() || (ds && passt(*ds, muster));
                item->setHidden(!passend);
                sichtbar = sichtbar || passend;
            }
            // A day without a visible record is hidden, while kind groups stay visible even with
            // no hits; days opened by a search stay open when it ends.
            tag->setHidden(!sichtbar);
            // While searching, the hits are shown without opening each day.
            if (!muster.isEmpty() && sichtbar)
                tag->setExpanded(true);
        }
    }
}
