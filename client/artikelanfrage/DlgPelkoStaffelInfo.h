#pragma once

#include "Menge.h"
#include "TavrinArtikel.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// Shows the price tiers of an article; the user may take the quantity of a tier.
class DlgPelkoStaffelInfo final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoStaffelInfo)

public:
    DlgPelkoStaffelInfo(const TavrinArtikel &artikel, QWidget *parent);

    // The quantity of the current tier (unit 0); 0 when there is none.
    Menge gewaehlteMenge() const;

private:
    QLabel *m_artikelnummer = nullptr;
    QLabel *m_beschreibung = nullptr;
    QTreeWidget *m_staffeln = nullptr;
};
