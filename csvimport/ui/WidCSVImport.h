#pragma once

#include "CSVImportEinstellungen.h"
#include "CSVImportZiel.h"
#include "DateiCSV.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class OVTable;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;

// Chooses one CSV file, or two joined by a common column, with its separator, quote
// character and first line, shows up to 100 records of each file, and lets the user assign
// file columns to the caller's targets in the choice row at the top of each preview table.
// A target is assigned to at most one column per file; a target assigned in both files is
// the join key (the smallest such identifier), and each record of the first file is then
// completed by the record of the second file with the same key.
class WidCSVImport final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidCSVImport)

public:
    // Shows a file dialog and returns the chosen path, or an empty text.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title,
                                              const QString &folder, const QString &filter)>;

    // Rows 1 to this show records; row 0 is the choice row.
    static constexpr int PreviewRecords = 100;

    explicit WidCSVImport(const QList<CSVImportZiel> &targets, QWidget *parent = nullptr);
    ~WidCSVImport() override;

    // Loads stored settings; a text that is refused leaves the defaults.
    void setSettings(const QString &xml);
    QString settings() const;
    CSVImportEinstellungen einstellungen() const;
    // The reader of the first file, configured with the join and the final mapping of every
    // assigned target. The widget keeps ownership; the next preview replaces it.
    DateiCSV *reader();

    // The file dialog of the search buttons (tests replace it).
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    const QMap<int, int> &leftMapping() const { return m_leftMapping; }
    const QMap<int, int> &rightMapping() const { return m_rightMapping; }
    bool hasJoin() const { return m_joinedColumnCount > 0; }

signals:
    // True when at least one column of the first file is assigned to a target.
    void CSVNutzbar(bool usable);

public slots:
    void slotZweiteDatei();
    void slotValueChanged(int row, int col, const QVariant &value);
    void slotSucheDatei();
    void slotStartzeileChanged();
    void slotTrennzeichenChanged();
    void slotBegrenzungChanged();
    void slotQuelldateiChanged();
    void slotQuelldateiZweiChanged();

private:
    QChar separator() const;
    void configure(DateiCSV &file, const QString &path) const;
    bool secondFileOn() const;
    void setUpTable(OVTable *table, int columns);
    void buildReader();
    void refreshPreview();
    void clearRows(OVTable *table, int firstRow);
    void assignTarget(OVTable *table, int column);
    void rebuildMappings();
    void buildJoin();
    void applyLoadedColumns();
    void updateInputs();
    void showFileState();

    QList<int> m_targetIds;
    QStringList m_targetNames;
    QMap<int, int> m_leftMapping;
    QMap<int, int> m_rightMapping;
    QSet<int> m_commonTargets;
    DateiBase::JoinTable m_joinTable;
    int m_joinedColumnCount = 0;
    int m_joinTarget = -1;
    std::unique_ptr<DateiCSV> m_reader;
    QList<CSVImportEinstellungen::Spalte> m_loadedColumns;
    bool m_loadedTargets = false;
    bool m_assigning = false;
    QString m_secondFileProblem;
    FileChooser m_fileChooser;

    QLineEdit *m_quelldatei = nullptr;
    QPushButton *m_suche = nullptr;
    QCheckBox *m_zweiteDatei = nullptr;
    QFrame *m_frame = nullptr;
    QLineEdit *m_quelldateiZwei = nullptr;
    QPushButton *m_sucheZwei = nullptr;
    QComboBox *m_trennzeichen = nullptr;
    QLineEdit *m_begrenzungszeichen = nullptr;
    QSpinBox *m_zeilenbeginn = nullptr;
    QSplitter *m_splitter = nullptr;
    OVTable *m_links = nullptr;
    OVTable *m_rechts = nullptr;
    QLabel *m_hinweis = nullptr;
};
