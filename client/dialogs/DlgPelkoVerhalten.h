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
// extra currency with its rate (from the server's rates or entered by hand). Everything is
// stored when "OK" is pressed; cancelling leaves the store as it was.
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
    // Takes a rate typed by the user (stored on "OK").
    void slotKursChanged(const QString &kurs);

private:
    void buildLayout();
    QString selectedCurrency() const;
    // A rate as the user writes it, with the decimal sign of the interface language, "," or
    // "."; 0 when the text is no number.
    static double readRate(const QString &text);

    QMap<QString, double> kurse;
    // The rate stored on "OK": the server's or the stored rate as it is, or the typed one.
    double m_rate = 0.0;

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
