/*
 * Builds a dialog that lists every connection profile except the current one, each with its
 * customer number, above OK and Cancel buttons. The first entry is preselected, so OK works
 * without a click. Activating an entry accepts like OK does. After the dialog closes,
 * gewaehltesProfil reads the name from the current item.
 */
#include "DlgPelkoAuftragsKundenWechsel.h"

#include "PelkoSettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

DlgPelkoAuftragsKundenWechsel::DlgPelkoAuftragsKundenWechsel(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Lieferschein verschieben"));
    auto *hinweis =
        new QLabel(tr("Zu welchem Kundenprofil soll der Lieferschein verschoben werden?"), this);
    hinweis->setObjectName(QStringLiteral("Lblf_hinweis"));
    hinweis->setWordWrap(true);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeWidget"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Profilname"), tr("Kundennummer")});
    m_tree->setRootIsDecorated(false);
    PelkoSettings *settings = PelkoSettings::instance();
    const QString aktuell = settings->currentProfile();
    for (const QString &profil : settings->profileNames()) {
        // Leaving out the profile in use keeps a delivery note from being moved to the customer it
        // is already filed under.
        if (profil == aktuell)
            continue;
        new QTreeWidgetItem(m_tree, {profil, QString::number(settings->kundennummer(profil))});
    }
    // With no other profile the list stays empty, no item is current, and gewaehltesProfil gives
    // an empty string, which the caller treats as no choice.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_tree->resizeColumnToContents(0);

    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("But_ok"));
    ok->setDefault(true);
    auto *abbrechen = new QPushButton(tr("&Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("But_abbrechen"));

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hinweis);
    layout->addWidget(m_tree, 1);
    layout->addLayout(knoepfe);

    connect(ok, &QPushButton::clicked, this, &DlgPelkoAuftragsKundenWechsel::slotOK);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemActivated, this, &DlgPelkoAuftragsKundenWechsel::slotOK);
}

QString DlgPelkoAuftragsKundenWechsel::gewaehltesProfil() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->text(0) : QString();
}

void DlgPelkoAuftragsKundenWechsel::slotOK()
{
    // Only accepts; the choice is read afterwards through gewaehltesProfil.
    accept();
}
