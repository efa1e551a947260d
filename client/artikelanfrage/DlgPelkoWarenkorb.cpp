/*
 * Reads a cart file into a TecDocWarenkorb that the dialog owns and shows one row per entry. Every
 * row starts ticked, and only its quantity can be edited. markierteAnzahl and markierteZeile let
 * the caller walk the ticked rows in table order. Barcode and feeder id stay in hidden columns.
 * leerenGewaehlt only reports the checkbox.
 */
#include "DlgPelkoWarenkorb.h"

#include "OVItem.h"
#include "OVTable.h"
#include "PelkoSettings.h"
#include "TecDocWarenkorb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>

// Delegates with the cart file path of the current profile.
DlgPelkoWarenkorb::DlgPelkoWarenkorb(QWidget *parent)
    : DlgPelkoWarenkorb(PelkoSettings::instance()->tecDocWarenkorbFile(), parent)
{
}

DlgPelkoWarenkorb::DlgPelkoWarenkorb(const QString &path, QWidget *parent)
    : QDialog(parent)
    , m_warenkorb(std::make_unique<TecDocWarenkorb>(path))
{
    setWindowTitle(tr("Warenkorb"));
    resize(502, 300);

    m_tabelle = new OVTable(this);
    m_tabelle->setObjectName(QStringLiteral("Tab"));
    m_leeren = new QCheckBox(tr("Warenkorb leeren"), this);
    m_leeren->setObjectName(QStringLiteral("Check_clearwarenkorb"));
    // Emptying the cart is the default choice.
    m_leeren->setChecked(true);
    m_senden = new QPushButton(tr("Anfrage &senden"), this);
    m_senden->setObjectName(QStringLiteral("But_senden"));
    m_senden->setDefault(true);
    m_abbrechen = new QPushButton(tr("&Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("But_abbrechen"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_tabelle, 0, 0, 1, 4);
    grid->addWidget(m_leeren, 1, 0);
    grid->addWidget(m_senden, 1, 1);
    grid->addWidget(m_abbrechen, 1, 2);
    grid->setColumnStretch(3, 1);

    m_tabelle->insertColumn(OVItem::StringType, tr("Artikelnummer"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Händlernummer"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Barcode"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Hersteller"));
    m_tabelle->insertColumn(OVItem::IntegerType, tr("Einspeiser-ID"));
    m_tabelle->insertColumn(OVItem::StringType, tr("Beschreibung"));
    m_tabelle->insertColumn(OVItem::MengeType, tr("Menge"));
    m_tabelle->setColumnHidden(SpBarcode, true);
    m_tabelle->setColumnHidden(SpEinspeiserId, true);
    m_tabelle->verticalHeader()->hide();
    // With no selection, the user works only through the tick boxes and the quantity cells.
    m_tabelle->setSelectionMode(QAbstractItemView::NoSelection);

    const qsizetype anzahl = m_warenkorb->count();
    m_tabelle->setRowCount(int(anzahl));
    for (int row = 0; row < anzahl; ++row) {
        const TecDocWarenkorb::Eintrag &e = m_warenkorb->eintrag(row);
        // Display texts are simplified, while the hidden barcode is kept exactly as read.
        m_tabelle->setString(row, SpArtikelnummer, e.artikelnummer.simplified());
        m_tabelle->setCheckable(row, SpArtikelnummer, true);
        m_tabelle->setChecked(row, SpArtikelnummer, true);
        m_tabelle->setString(row, SpHaendlernummer, e.haendlernummer.simplified());
        m_tabelle->setString(row, SpBarcode, e.barcode);
        m_tabelle->setString(row, SpHersteller, e.hersteller.simplified());
        m_tabelle->setInteger(row, SpEinspeiserId, e.einspeiserid);
        m_tabelle->setString(row, SpBeschreibung, e.beschreibung.simplified());
        m_tabelle->setMenge(row, SpMenge, e.menge);
        m_tabelle->setEditable(row, SpMenge, true);
    }
    m_tabelle->resizeColumnsToContents();

    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_senden, &QPushButton::clicked, this, &DlgPelkoWarenkorb::slotOK);
}

// Defaulted here, where TecDocWarenkorb is a complete type, as the unique_ptr destructor requires.
DlgPelkoWarenkorb::~DlgPelkoWarenkorb() = default;

int DlgPelkoWarenkorb::markierteAnzahl() const
{
    int anzahl = 0;
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        if (m_tabelle->isChecked(row, SpArtikelnummer))
            ++anzahl;
    }
    return anzahl;
}

int DlgPelkoWarenkorb::markierteZeile(int i) const
{
    for (int row = 0; row < m_tabelle->rowCount(); ++row) {
        // i counts down once per ticked row: with ticks on rows 0, 2 and 5, i = 1 returns 2. A
        // negative i, or an i of at least the tick count, gives -1.
        if (m_tabelle->isChecked(row, SpArtikelnummer) && i-- == 0)
            return row;
    }
    return -1;
}

bool DlgPelkoWarenkorb::leerenGewaehlt() const
{
    return m_leeren->isChecked();
}

void DlgPelkoWarenkorb::slotOK()
{
    accept();
}
