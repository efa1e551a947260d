/*
 * Lets the user pick one or two CSV files with their split options, shows up to 100 records of
 * each in preview tables, and turns the target choices in row 0 of each table into mappings, a
 * join and a configured DateiCSV reader. Each change runs in a fixed order: rebuildMappings()
 * fills the id-to-column maps, buildJoin() reads the second file's join table from them, and
 * refreshPreview() builds a new reader with that join and fills the tables. m_reader lives until
 * the next refresh and is what reader() hands out. Settings loaded from XML are kept and applied
 * again whenever the columns of the files may have changed.
 */
#include "WidCSVImport.h"

#include "OVItem.h"
#include "OVTable.h"
#include "OVTableItemDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Row 0 cells of columns with a target get this color, and ignored columns get FreeColor.
const QColor AssignedColor(177, 221, 255);
const QColor FreeColor(Qt::white);

// The separator box lists its entries in this order.
enum SeparatorIndex { KommaIndex = 0, SemikolonIndex = 1, TabIndex = 2 };

// Both headers are hidden because row 0 of the table serves as the header with its choice boxes.
OVTable *previewTable(const char *name, QWidget *parent)
{
    auto *table = new OVTable(parent);
    table->setObjectName(QLatin1String(name));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    return table;
}

// Unbekannt gives an empty text; showFileState() adds the encoding note only for a known encoding.
QString encodingName(DateiCSV::Kodierung encoding)
{
    switch (encoding) {
    case DateiCSV::Kodierung::Utf8:
        return QStringLiteral("UTF-8");
    case DateiCSV::Kodierung::Utf8Bom:
        return WidCSVImport::tr("UTF-8 mit BOM");
    case DateiCSV::Kodierung::Windows1252:
        return QStringLiteral("Windows-1252");
    case DateiCSV::Kodierung::Unbekannt:
        break;
    }
    return QString();
}

} // namespace

WidCSVImport::WidCSVImport(const QList<CSVImportZiel> &targets, QWidget *parent)
    : QWidget(parent)
    , m_fileChooser([](QWidget *chooserParent, const QString &title, const QString &folder,
                       const QString &filter) {
        return QFileDialog::getOpenFileName(chooserParent, title, folder, filter);
    })
{
    // Entry 0 is "ignore" with id -1, and the caller's targets follow in their order; m_targetIds
    // and m_targetNames stay parallel and are passed together as the row 0 choices.
    m_targetIds.append(-1);
    m_targetNames.append(tr("IGNORIEREN"));
    for (const CSVImportZiel &target : targets) {
        m_targetIds.append(target.id);
        m_targetNames.append(target.name);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *firstRow = new QHBoxLayout;
    firstRow->addWidget(new QLabel(tr("1. Quelldatei:"), this));
    m_quelldatei = new QLineEdit(this);
    m_quelldatei->setObjectName(QStringLiteral("Lineed_quelldatei"));
    firstRow->addWidget(m_quelldatei);
    m_suche = new QPushButton(tr("Suche..."), this);
    m_suche->setObjectName(QStringLiteral("But_suche"));
    firstRow->addWidget(m_suche);
    m_zweiteDatei = new QCheckBox(tr("mit zweiter Datei verknüpfen"), this);
    m_zweiteDatei->setObjectName(QStringLiteral("Check_zweite_datei"));
    firstRow->addWidget(m_zweiteDatei);
    layout->addLayout(firstRow);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    auto *frameRow = new QHBoxLayout(m_frame);
    frameRow->setContentsMargins(0, 0, 0, 0);
    frameRow->addWidget(new QLabel(tr("2. Quelldatei:"), m_frame));
    m_quelldateiZwei = new QLineEdit(m_frame);
    m_quelldateiZwei->setObjectName(QStringLiteral("Lineed_quelldatei_zwei"));
    frameRow->addWidget(m_quelldateiZwei);
    m_sucheZwei = new QPushButton(tr("Suche...."), m_frame);
    m_sucheZwei->setObjectName(QStringLiteral("But_suche_zwei"));
    frameRow->addWidget(m_sucheZwei);
    m_frame->hide();
    layout->addWidget(m_frame);

    auto *optionRow = new QHBoxLayout;
    auto *separatorLabel = new QLabel(tr("Trennzeichen:"), this);
    separatorLabel->setObjectName(QStringLiteral("Lblf_trennzeichen"));
    optionRow->addWidget(separatorLabel);
    m_trennzeichen = new QComboBox(this);
    m_trennzeichen->setObjectName(QStringLiteral("Combo_trennzeichen"));
    m_trennzeichen->addItems({tr("Komma"), tr("Semikolon"), tr("Tabulator")});
    m_trennzeichen->setCurrentIndex(SemikolonIndex);
    optionRow->addWidget(m_trennzeichen);
    auto *quoteLabel = new QLabel(tr("Begrenzungszeichen:"), this);
    quoteLabel->setObjectName(QStringLiteral("Lblf_begrenzungszeichen"));
    optionRow->addWidget(quoteLabel);
    m_begrenzungszeichen = new QLineEdit(this);
    m_begrenzungszeichen->setObjectName(QStringLiteral("Lineed_begrenzungszeichen"));
    m_begrenzungszeichen->setMaximumWidth(30);
    optionRow->addWidget(m_begrenzungszeichen);
    auto *startLabel = new QLabel(tr("Beginne ab:"), this);
    startLabel->setObjectName(QStringLiteral("Lblf_zeilenbeginn"));
    optionRow->addWidget(startLabel);
    m_zeilenbeginn = new QSpinBox(this);
    m_zeilenbeginn->setObjectName(QStringLiteral("SpinBox_zeilenbeginn"));
    // The spin box counts lines from 1, and configure() passes value() - 1 to the reader.
    m_zeilenbeginn->setRange(1, 999);
    m_zeilenbeginn->setSuffix(tr(". Zeile"));
    optionRow->addWidget(m_zeilenbeginn);
    optionRow->addStretch();
    layout->addLayout(optionRow);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_links = previewTable("Tab_links", m_splitter);
    m_rechts = previewTable("Tab_rechts", m_splitter);
    m_splitter->addWidget(m_links);
    m_splitter->addWidget(m_rechts);
    m_rechts->hide();
    layout->addWidget(m_splitter, 1);

    // The encoding found and what is wrong with a file.
    m_hinweis = new QLabel(this);
    m_hinweis->setObjectName(QStringLiteral("Lblv_hinweis"));
    m_hinweis->setWordWrap(true);
    layout->addWidget(m_hinweis);

    // clicked fires only on user action, not on setChecked().
    connect(m_zweiteDatei, &QCheckBox::clicked, this, &WidCSVImport::slotZweiteDatei);
    connect(m_links, &OVTable::contentChanged, this, &WidCSVImport::slotValueChanged);
    connect(m_rechts, &OVTable::contentChanged, this, &WidCSVImport::slotValueChanged);
    connect(m_suche, &QPushButton::clicked, this, &WidCSVImport::slotSucheDatei);
    connect(m_sucheZwei, &QPushButton::clicked, this, &WidCSVImport::slotSucheDatei);
    connect(m_zeilenbeginn, &QSpinBox::valueChanged, this, &WidCSVImport::slotStartzeileChanged);
    connect(m_trennzeichen, &QComboBox::currentIndexChanged, this,
            &WidCSVImport::slotTrennzeichenChanged);
    connect(m_begrenzungszeichen, &QLineEdit::textChanged, this,
            &WidCSVImport::slotBegrenzungChanged);
    connect(m_quelldatei, &QLineEdit::textChanged, this, &WidCSVImport::slotQuelldateiChanged);
    connect(m_quelldateiZwei, &QLineEdit::textChanged, this,
            &WidCSVImport::slotQuelldateiZweiChanged);

    // With the path still empty, this disables the options and the tables.
    updateInputs();
}

WidCSVImport::~WidCSVImport() = default;

// The default branch covers TabIndex and also -1 when the box has no current item.
QChar WidCSVImport::separator() const
{
    switch (m_trennzeichen->currentIndex()) {
    case KommaIndex:
        return QLatin1Char(',');
    case SemikolonIndex:
        return QLatin1Char(';');
    default:
        return QLatin1Char('\t');
    }
}

void WidCSVImport::configure(DateiCSV &file, const QString &path) const
{
    file.setFile(path, false);
    file.setSeparator(separator());
    file.setQuote(m_begrenzungszeichen->text());
    file.setEscape(QString());
    // The user's 1-based line becomes the reader's 0-based start line: a spin value of 3 skips two
    // lines.
    file.setStartLine(m_zeilenbeginn->value() - 1);
}

bool WidCSVImport::secondFileOn() const
{
    // The checkbox alone is not enough: the second path must name an existing regular file.
    return m_zweiteDatei->isChecked() && QFileInfo(m_quelldateiZwei->text()).isFile();
}

// Rows are created only once, PreviewRecords + 1 of them (row 0 for the choices), so later calls
// keep the rows and their choices. Zero columns empties the table and returns early.
void WidCSVImport::setUpTable(OVTable *table, int columns)
{
    table->setColumnCount(columns);
    if (columns <= 0)
        return;
    bool fresh = false;
    if (table->rowCount() == 0) {
        table->setRowCount(PreviewRecords + 1);
        fresh = true;
    }
    // Setting the choices again would replace the open choice boxes, one of which may be
    // the one whose choice is being handled.
    if (fresh || !table->tableDelegate()->hasRowChoices(0))
        table->setRowChoices(0, m_targetIds, m_targetNames);
    // Column widths follow the choice names and any texts already present.
    table->resizeColumnsToContents();
}

// Empties the cells from firstRow down, so a shorter file does not leave records of an earlier
// one: with 3 records, rows 4 to 100 are cleared.
void WidCSVImport::clearRows(OVTable *table, int firstRow)
{
    for (int row = firstRow; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (OVItem *cell = table->item(row, column))
                cell->setText(QString());
        }
    }
}

// Does nothing while a reader exists. refreshPreview() resets m_reader first to force a rebuild,
// and reader() reuses the one built by the last preview.
void WidCSVImport::buildReader()
{
    if (m_reader)
        return;
    m_reader = std::make_unique<DateiCSV>();
    configure(*m_reader, m_quelldatei->text());
    // With a join, the right table shows the joined columns, and the reader looks up each record
    // by the first file's column of the join target.
    if (hasJoin()) {
        setUpTable(m_rechts, m_joinedColumnCount);
        m_reader->setJoin(m_joinTable, m_leftMapping.value(m_joinTarget, -1), m_joinedColumnCount);
        return;
    }
    // Only here is the second file's problem text cleared, because with a join it comes from
    // buildJoin().
    m_secondFileProblem.clear();
    if (!secondFileOn())
        return;
    // Without a join the right table shows the second file's own first records.
    DateiCSV second;
    configure(second, m_quelldateiZwei->text());
    second.open();
    m_secondFileProblem = second.problemText();
    setUpTable(m_rechts, second.fieldCount());
    int row = 1;
    // row stops at the first row not filled: with 3 records it ends at 4, where clearRows()
    // starts.
    for (; row <= PreviewRecords && second.next() == DateiBase::Ergebnis::Datensatz; ++row) {
        for (int column = 0; column < second.fieldCount(); ++column) {
            if (OVItem *cell = m_rechts->item(row, column))
                cell->setText(second.value(column));
        }
    }
    clearRows(m_rechts, row);
    second.close();
    m_rechts->refreshAll();
}

// Runs after every option change, so the preview always reflects the current file, separator,
// quote, start line and join.
void WidCSVImport::refreshPreview()
{
    m_reader.reset();
    buildReader();
    m_reader->open();
    const int own = m_reader->fieldCount();
    setUpTable(m_links, own);
    // Joined fields follow the first file's own fields in the record: with 4 own and 3 joined,
    // values 4 to 6 fill right columns 0 to 2.
    const int joined = m_reader->hasJoin() ? m_joinedColumnCount : 0;
    int row = 1;
    for (; row <= PreviewRecords && m_reader->next() == DateiBase::Ergebnis::Datensatz; ++row) {
        for (int column = 0; column < own; ++column) {
            if (OVItem *cell = m_links->item(row, column))
                cell->setText(m_reader->value(column));
        }
        for (int column = 0; column < joined; ++column) {
            if (OVItem *cell = m_rechts->item(row, column))
                cell->setText(m_reader->value(own + column));
        }
    }
    clearRows(m_links, row);
    // Without a join the right table holds the second file's own records from buildReader(), which
    // clearing here would erase.
    if (joined > 0)
        clearRows(m_rechts, row);
    m_links->refreshAll();
    m_rechts->refreshAll();
    m_links->resizeColumnsToContents();
    m_rechts->resizeColumnsToContents();
    // The reader is left closed; the caller of reader() opens it again to import.
    m_reader->close();
    showFileState();
}

void WidCSVImport::showFileState()
{
    QStringList notes;
    // File notes appear only once a first path is set, and the second file's problem only while
    // the checkbox is checked.
    if (!m_quelldatei->text().isEmpty() && m_reader) {
        if (m_reader->encoding() != DateiCSV::Kodierung::Unbekannt)
            notes.append(tr("Zeichensatz: %1").arg(encodingName(m_reader->encoding())));
        if (const QString problem = m_reader->problemText(); !problem.isEmpty())
            notes.append(problem);
    }
    if (m_zweiteDatei->isChecked() && !m_secondFileProblem.isEmpty())
        notes.append(m_secondFileProblem);
    m_hinweis->setText(notes.join(QLatin1Char(' ')));
}

// Only the choice row assigns targets. m_assigning makes any contentChanged raised while
// assignTarget() runs be ignored, instead of reentering it.
void WidCSVImport::slotValueChanged(int row, int col, const QVariant &)
{
    auto *table = qobject_cast<OVTable *>(sender());
    if (row != 0 || !table || m_assigning)
        return;
    m_assigning = true;
    assignTarget(table, col);
    m_assigning = false;
}

void WidCSVImport::assignTarget(OVTable *table, int column)
{
    // The value of the row 0 choice is used as the target id, with -1 for ignore.
    const int id = table->choiceIndex(0, column);
    if (id == -1) {
        table->setCellColor(0, column, FreeColor);
    } else {
        table->setCellColor(0, column, AssignedColor);
        // Keeps each target on at most one column per table: if column 2 picks id 7 while column 0
        // had it, column 0 falls back to ignore.
        for (int other = 0; other < table->columnCount(); ++other) {
            if (other != column && table->choiceIndex(0, other) == id) {
                table->setChoiceIndex(0, other, -1);
                table->setCellColor(0, other, FreeColor);
            }
        }
    }
    table->refreshAll();
    rebuildMappings();
    buildJoin();
    refreshPreview();
    // The OK button depends only on the first file's mapping, since the import reads records of
    // that file.
    emit CSVNutzbar(!m_leftMapping.isEmpty());
}

// Each map goes from target id to column and is ordered by id. Should two columns carry the same
// id, the later column wins.
void WidCSVImport::rebuildMappings()
{
    auto mappingOf = [](const OVTable *table) {
        QMap<int, int> mapping;
        for (int column = 0; column < table->columnCount(); ++column) {
            if (const int id = table->choiceIndex(0, column); id >= 0)
                mapping.insert(id, column);
        }
        return mapping;
    };
    m_leftMapping = mappingOf(m_links);
    m_rightMapping = mappingOf(m_rechts);
    // Ids assigned in both tables are the candidates for the join key.
    m_commonTargets.clear();
    for (auto it = m_leftMapping.cbegin(); it != m_leftMapping.cend(); ++it) {
        if (m_rightMapping.contains(it.key()))
            m_commonTargets.insert(it.key());
    }
}

void WidCSVImport::buildJoin()
{
    // Everything is cleared first, so every early return leaves no join behind.
    m_joinTable.clear();
    m_joinedColumnCount = 0;
    m_joinTarget = -1;
    if (!secondFileOn() || m_commonTargets.isEmpty())
        return;
    // The smallest common id is the key; min_element is needed because QSet has no order.
    const int target = *std::min_element(m_commonTargets.cbegin(), m_commonTargets.cend());
    DateiCSV second;
    configure(second, m_quelldateiZwei->text());
    int fieldCount = 0;
    m_joinTable = second.readJoinTable(m_rightMapping.value(target), &fieldCount);
    m_secondFileProblem = second.problemText();
    // A second file without fields cannot be joined, so the table read from it is dropped.
    if (fieldCount <= 0) {
        m_joinTable.clear();
        return;
    }
    m_joinedColumnCount = fieldCount;
    m_joinTarget = target;
}

// Runs only after setSettings(). m_loadedTargets is never reset, so the loaded assignments are
// laid on the current columns again after each file choice and separator change.
void WidCSVImport::applyLoadedColumns()
{
    if (!m_loadedTargets)
        return;
    for (const CSVImportEinstellungen::Spalte &loaded : std::as_const(m_loadedColumns)) {
        // Ids the caller no longer offers are skipped, as are ignored columns.
        if (loaded.id < 0 || !m_targetIds.contains(loaded.id))
            continue;
        OVTable *table = m_links;
        int column = loaded.spalte;
        // Stored columns count across both tables: with 5 left columns, column 7 is right column
        // 2. This is the inverse of einstellungen().
        if (column >= m_links->columnCount()) {
            table = m_rechts;
            column -= m_links->columnCount();
        }
        // Columns the current files do not have are skipped.
        if (column >= table->columnCount())
            continue;
        table->setChoiceIndex(0, column, loaded.id);
        table->setCellColor(0, column, AssignedColor);
    }
    m_links->refreshAll();
    m_rechts->refreshAll();
    // The assignments shown are the assignments used: the mapping, the join and the OK
    // button follow them as they follow a choice of the user's.
    rebuildMappings();
    buildJoin();
    refreshPreview();
    emit CSVNutzbar(!m_leftMapping.isEmpty());
}

void WidCSVImport::updateInputs()
{
    // Every option and both tables are usable only while the first path names an existing file.
    const bool exists = QFileInfo(m_quelldatei->text()).isFile();
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_zweiteDatei, m_frame, m_trennzeichen,
                                          m_begrenzungszeichen, m_zeilenbeginn, m_links, m_rechts})
        input->setEnabled(exists);
}

void WidCSVImport::slotZweiteDatei()
{
    const bool on = m_zweiteDatei->isChecked();
    m_frame->setVisible(on);
    m_rechts->setVisible(on);
    // The mappings and the join are rebuilt because the join exists only while the second file is
    // on.
    rebuildMappings();
    buildJoin();
    refreshPreview();
}

void WidCSVImport::slotSucheDatei()
{
    // One slot serves both search buttons; the sender picks the field to fill.
    QLineEdit *edit = sender() == m_sucheZwei ? m_quelldateiZwei : m_quelldatei;
    const QString folder = edit->text().isEmpty() ? QDir::homePath() : edit->text();
    const QString chosen =
        m_fileChooser(this, tr("Auswahl der Quelldatei"), folder, tr("CSV-Dateien (*.csv)"));
    if (chosen.isEmpty())
        return;
    edit->setText(chosen);
    refreshPreview();
    // A new file may have other columns, so the loaded assignments are applied to them.
    applyLoadedColumns();
}

void WidCSVImport::slotStartzeileChanged()
{
    // The join comes first because the second file is read with the same start line and
    // refreshPreview() builds the reader from the join table.
    buildJoin();
    refreshPreview();
}

void WidCSVImport::slotTrennzeichenChanged()
{
    buildJoin();
    refreshPreview();
    // A new separator changes the columns, so the loaded assignments are applied again.
    applyLoadedColumns();
}

void WidCSVImport::slotBegrenzungChanged()
{
    buildJoin();
    refreshPreview();
}

void WidCSVImport::slotQuelldateiChanged()
{
    // No buildJoin() here: the join table is read from the second file only.
    updateInputs();
    refreshPreview();
}

void WidCSVImport::slotQuelldateiZweiChanged()
{
    buildJoin();
    refreshPreview();
}

void WidCSVImport::setSettings(const QString &xml)
{
    // A text that fromXml() refuses yields default settings, and those are applied.
    const CSVImportEinstellungen loaded =
        CSVImportEinstellungen::fromXml(xml).value_or(CSVImportEinstellungen());
    m_loadedColumns = loaded.spalten;
    m_loadedTargets = true;
    // This setText() is not blocked, so slotQuelldateiChanged() already refreshes with the old
    // options.
    m_quelldatei->setText(loaded.ersteDatei);
    {
        // One refresh below is enough for the separator, quote and start line.
        const QSignalBlocker separatorBlocker(m_trennzeichen);
        const QSignalBlocker quoteBlocker(m_begrenzungszeichen);
        const QSignalBlocker startBlocker(m_zeilenbeginn);
        // A value outside the three cases leaves the current separator.
        switch (loaded.trennzeichen) {
        case CSVImportEinstellungen::Trennzeichen::Komma:
            m_trennzeichen->setCurrentIndex(KommaIndex);
            break;
        case CSVImportEinstellungen::Trennzeichen::Semikolon:
            m_trennzeichen->setCurrentIndex(SemikolonIndex);
            break;
        case CSVImportEinstellungen::Trennzeichen::Tab:
            m_trennzeichen->setCurrentIndex(TabIndex);
            break;
        }
        m_begrenzungszeichen->setText(loaded.begrenzungszeichen);
        // The spin box clamps the stored line to its range of 1 to 999.
        m_zeilenbeginn->setValue(loaded.startzeile);
    }
    updateInputs();
    refreshPreview();
    applyLoadedColumns();
}

CSVImportEinstellungen WidCSVImport::einstellungen() const
{
    CSVImportEinstellungen result;
    result.ersteDatei = m_quelldatei->text();
    switch (m_trennzeichen->currentIndex()) {
    case KommaIndex:
        result.trennzeichen = CSVImportEinstellungen::Trennzeichen::Komma;
        break;
    case SemikolonIndex:
        result.trennzeichen = CSVImportEinstellungen::Trennzeichen::Semikolon;
        break;
    default:
        result.trennzeichen = CSVImportEinstellungen::Trennzeichen::Tab;
        break;
    }
    result.begrenzungszeichen = m_begrenzungszeichen->text();
    result.startzeile = m_zeilenbeginn->value();
    // Each entry is stored as (column, id); right columns are offset by the left column count, so
    // right column 1 with 5 left columns is stored as 6.
    for (auto it = m_leftMapping.cbegin(); it != m_leftMapping.cend(); ++it)
        result.spalten.append({it.value(), it.key()});
    for (auto it = m_rightMapping.cbegin(); it != m_rightMapping.cend(); ++it)
        result.spalten.append({m_links->columnCount() + it.value(), it.key()});
    return result;
}

QString WidCSVImport::settings() const
{
    return einstellungen().toXml();
}

// Rebuilds nothing if the last preview's reader exists, then sets the final mapping.
DateiCSV *WidCSVImport::reader()
{
    buildReader();
    // For an id assigned in both files the first file's column wins. A right-only id maps past the
    // first file's own columns, where the joined values sit: with 4 left columns, right column 1
    // becomes 5.
    QMap<int, int> mapping = m_leftMapping;
    for (auto it = m_rightMapping.cbegin(); it != m_rightMapping.cend(); ++it) {
        if (!mapping.contains(it.key()))
            mapping.insert(it.key(), m_links->columnCount() + it.value());
    }
    m_reader->setMapping(mapping);
    return m_reader.get();
}
