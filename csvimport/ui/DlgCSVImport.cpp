/*
 * Wraps a WidCSVImport in a dialog with OK and cancel buttons and passes the settings and the
 * reader straight through to it. OK starts disabled and follows the widget's CSVNutzbar signal, so
 * the dialog can be accepted only while a column of the first file is assigned to a target.
 */
#include "DlgCSVImport.h"

#include "WidCSVImport.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

DlgCSVImport::DlgCSVImport(const QList<CSVImportZiel> &targets, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("CSV-Import"));
    resize(857, 422);

    auto *layout = new QGridLayout(this);
    m_import = new WidCSVImport(targets, this);
    m_import->setObjectName(QStringLiteral("CSVImport"));
    // The import widget spans all three columns of row 0; the spacer in row 1, column 0 pushes
    // both buttons to the right.
    layout->addWidget(m_import, 0, 0, 1, 3);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_uebernehmen = new QPushButton(tr("&OK"), this);
    m_uebernehmen->setObjectName(QStringLiteral("But_uebernehmen"));
    m_uebernehmen->setShortcut(QKeySequence(tr("Alt+O")));
    m_uebernehmen->setEnabled(false);
    // As the default button, OK takes the Return key, but only while it is enabled.
    m_uebernehmen->setDefault(true);
    layout->addWidget(m_uebernehmen, 1, 1);
    m_abbrechen = new QPushButton(tr("&Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("But_abbrechen"));
    m_abbrechen->setShortcut(QKeySequence(tr("Alt+A")));
    layout->addWidget(m_abbrechen, 1, 2);

    connect(m_import, &WidCSVImport::CSVNutzbar, this, &DlgCSVImport::slotCSVNutzbar);
    connect(m_uebernehmen, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// The widget and the buttons are Qt children of the dialog and are deleted with it.
DlgCSVImport::~DlgCSVImport() = default;

void DlgCSVImport::setSettings(const QString &xml)
{
    m_import->setSettings(xml);
}

QString DlgCSVImport::settings() const
{
    return m_import->settings();
}

// Each call asks the widget to set the reader's mapping again from the current assignments.
DateiCSV *DlgCSVImport::reader()
{
    return m_import->reader();
}

void DlgCSVImport::slotCSVNutzbar(bool usable)
{
    m_uebernehmen->setEnabled(usable);
}
