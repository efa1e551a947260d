/*
 * Lists an article's price tiers, each with its quantity and the net price at that quantity. The
 * first tier starts as the current row, so OK or Enter takes it at once. gewaehlteMenge reads the
 * quantity back from the text of the current row.
 */
#include "DlgPelkoStaffelInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

DlgPelkoStaffelInfo::DlgPelkoStaffelInfo(const TavrinArtikel &artikel, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPelkoStaffelInfo"));
    setWindowTitle(tr("Staffelinformation"));
    resize(333, 258);

    m_artikelnummer =
        new QLabel(tr("Artikelnummer") + QStringLiteral(": ") + artikel.artikelnummer(), this);
    m_artikelnummer->setObjectName(QStringLiteral("Lblv_artikelnummer"));
    m_beschreibung =
        new QLabel(tr("Beschreibung") + QStringLiteral(": ") + artikel.beschreibung(), this);
    m_beschreibung->setObjectName(QStringLiteral("Lblv_beschreibung"));
    m_beschreibung->setWordWrap(true);
    m_staffeln = new QTreeWidget(this);
    m_staffeln->setObjectName(QStringLiteral("TreeWidget"));
    m_staffeln->setColumnCount(2);
    m_staffeln->setHeaderLabels({tr("Menge"), tr("Preis")});
    m_staffeln->setRootIsDecorated(false);
    m_staffeln->header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("But_ok"));
    ok->setDefault(true);
    auto *abbrechen = new QPushButton(tr("&Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("But_abbrechen"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_artikelnummer, 0, 0, 1, 3);
    layout->addWidget(m_beschreibung, 1, 0, 1, 3);
    layout->addWidget(m_staffeln, 2, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->addWidget(ok, 3, 1);
    layout->addWidget(abbrechen, 3, 2);

    // Rows follow the order of staffel(). Each price is computed for its tier's quantity rather
    // than taken from the tier.
    for (const TavrinArtikel::Staffel &staffel : artikel.staffel()) {
        auto *item = new QTreeWidgetItem(m_staffeln);
        item->setText(0, staffel.menge.toText(Menge::ShortSymbol));
        item->setText(1, artikel.nettoPreis(staffel.menge).toText());
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_staffeln->resizeColumnToContents(0);
    m_staffeln->resizeColumnToContents(1);
    // Quantity and price share the width.
    m_staffeln->setColumnWidth(0, std::max(m_staffeln->columnWidth(0), 140));
    // An empty tier list leaves no current item.
    if (m_staffeln->topLevelItemCount() > 0)
        m_staffeln->setCurrentItem(m_staffeln->topLevelItem(0));
    m_staffeln->setFocus();

    // Activating a row accepts the dialog, just as OK does.
    connect(m_staffeln, &QTreeWidget::itemActivated, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

Menge DlgPelkoStaffelInfo::gewaehlteMenge() const
{
    const QTreeWidgetItem *item = m_staffeln->currentItem();
    // Parses the displayed text written with ShortSymbol. Without a current item, the result is a
    // default Menge in pieces.
    Menge menge = item ? Menge::fromText(item->text(0)) : Menge(Menge::Stueck);
    // Whatever unit the text held, the result is always in pieces.
    menge.setUnit(Menge::Stueck);
    return menge;
}
