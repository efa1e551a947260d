#pragma once

#include "CSVImportZiel.h"

#include <QDialog>

class DateiCSV;
class QPushButton;
class WidCSVImport;

// The CSV import: the user picks the file (or two files to join), how it is split, and
// which column feeds which of the caller's targets. After OK the caller takes reader(),
// reads it with open() and next(), asks each record for valueFor(target id), and stores
// settings() to pass them to setSettings() next time.
class DlgCSVImport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgCSVImport)

public:
    explicit DlgCSVImport(const QList<CSVImportZiel> &targets, QWidget *parent = nullptr);
    ~DlgCSVImport() override;

    void setSettings(const QString &xml);
    QString settings() const;
    // The configured reader of the first file with its join and mapping; the dialog keeps
    // ownership.
    DateiCSV *reader();

    WidCSVImport *importWidget() const { return m_import; }

public slots:
    void slotCSVNutzbar(bool usable);

private:
    WidCSVImport *m_import = nullptr;
    QPushButton *m_uebernehmen = nullptr;
    QPushButton *m_abbrechen = nullptr;
};
