#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The behaviour switches of this workstation: language, purchase prices and stock shown,
// delivery notes counted for the ordered status, the tab name offered as order text, and an
// extra currency with its rate (from the server's rates or entered by hand). The currency
// and its rate are stored the moment the user chooses or types them; everything else when
// "OK" is pressed.
class DlgPelkoVerhalten final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoVerhalten)

public:
    // The value of the currency entry for a rate entered by hand.
    static const QString ManualCurrency;

    explicit DlgPelkoVerhalten(QWidget *parent = nullptr);
    ~DlgPelkoVerhalten() override;

public slots:
    void slotOK();
    // Follows the currency switch and the chosen currency.
    void slotWaehrungChanged();
    // Stores a rate typed by the user at once.
    void slotKursChanged(const QString &kurs);

private:
    void buildLayout();
    QString selectedCurrency() const;
    // A rate as the user writes it (in the user's notation); 0 when the text is no number.
    static double readRate(const QString &text);

    QMap<QString, double> kurse;

    QComboBox *m_sprache = nullptr;
    QCheckBox *m_verkaufspreise = nullptr;
    QCheckBox *m_bestaende = nullptr;
    QCheckBox *m_lieferscheine = nullptr;
    QCheckBox *m_bestellreiter = nullptr;
    QCheckBox *m_waehrung = nullptr;
    QComboBox *m_waehrungen = nullptr;
    QLabel *m_kursLabel = nullptr;
    QLineEdit *m_kurs = nullptr;
    QLabel *m_kurshinweis = nullptr;
    QLabel *m_kursdatum = nullptr;
};
