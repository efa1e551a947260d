#pragma once

#include "Menge.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The order dialog: order or offer request, the orderer, the customer's order number, the
// delivery fee priced for the weight of the goods, a remark and what to print. Remembers the
// orderer, the remark and the fee when it goes, whether it was accepted or not.
class DlgPelkoBestellen final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoBestellen)

public:
    // gewicht: the weight of the goods in gram, which prices the delivery fees.
    DlgPelkoBestellen(const Menge &gewicht, QWidget *parent);
    ~DlgPelkoBestellen() override;

    // Offer only: the order choice is disabled, the offer request chosen and named after
    // the label, and no delivery fee can be chosen.
    void setNurAngebot(bool nurAngebot, const QString &label);
    // Proposes a remark, selected so that typing replaces it.
    void bemerkungVorschlagen(const QString &text);
    void bestellnummerVorschlagen(const QString &text);
    void setAuftragstypVerborgen(bool verborgen);

    bool istBestellung() const;
    bool mitZustellgebuehr() const;
    // The id of the chosen fee; -1 when no fee can be chosen.
    int zustellgebuehrId() const;
    QString bemerkungText() const;
    QString bestellerText() const;
    QString bestellnummerText() const;
    // The print code: 0 none, 1 PDF, 2 default printer, 3 printer choice.
    int druckauswahl() const;

private slots:
    void slotBestellungAngebot();

private:
    bool m_mitGebuehren = false;
    QWidget *m_auftragstyp = nullptr;
    QRadioButton *m_bestellung = nullptr;
    QRadioButton *m_angebot = nullptr;
    QGroupBox *m_hinweis = nullptr;
    QLabel *m_hinweisText = nullptr;
    QComboBox *m_besteller = nullptr;
    QLineEdit *m_bestellnummer = nullptr;
    QLabel *m_zustellungLabel = nullptr;
    QComboBox *m_zustellung = nullptr;
    QComboBox *m_bemerkung = nullptr;
    QComboBox *m_drucker = nullptr;
};
