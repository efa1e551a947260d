#pragma once

#include <QDialog>

class QTreeWidget;

// Asks to which of the user's other connection profiles a delivery note shall move. The
// profile in use is never offered.
class DlgPelkoAuftragsKundenWechsel final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoAuftragsKundenWechsel)

public:
    explicit DlgPelkoAuftragsKundenWechsel(QWidget *parent);

    // The profile name of the current entry; empty when there is none.
    QString gewaehltesProfil() const;

public slots:
    void slotOK();

private:
    QTreeWidget *m_tree = nullptr;
};
