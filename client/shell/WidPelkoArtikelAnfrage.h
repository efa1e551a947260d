#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// One article request tab of the main window. Still a stand-in: it keeps the name, the close
// button and the operations and signals that the main window uses.
class WidPelkoArtikelAnfrage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidPelkoArtikelAnfrage)

public:
    WidPelkoArtikelAnfrage(const QString &name, QWidget *parent);

    QString name() const { return m_name; }

    // Empties the order table.
    void leeren();
    // Re-reads the workstation settings and the configuration of the log-on.
    void einstellungenAnwenden();
    // Hides or shows the tab's own close button.
    void setSchliessenVerborgen(bool verborgen);
    bool hatPositionen() const;
    // Runs an article number search, exact or as a prefix.
    void sucheArtikelnummer(const QString &text, bool exact);

    // For tests of the main window: pretend that the table holds positions, and see the
    // searches that were asked for.
    void setPositionenFuerTest(bool vorhanden) { m_testPositionen = vorhanden; }
    QStringList suchenFuerTest() const { return m_suchen; }

public slots:
    void slotStartCSVImport();

signals:
    void stateChanged(const QString &text);
    void connectProblem();
    void schliessen(WidPelkoArtikelAnfrage *anfrage);

private:
    QString m_name;
    QPushButton *m_schliessen = nullptr;
    bool m_testPositionen = false;
    QStringList m_suchen;
};
