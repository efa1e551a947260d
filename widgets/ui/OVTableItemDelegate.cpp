/*
 * Paints, sizes and edits the cells of an OVTable whose items come from an OVItemModel. Painting
 * and size hints read each OVItem's shown text, kind and check state. Editing picks an editor by
 * the cell's kind, or a combo box when the row has choices registered through setRowChoices. Those
 * choices are kept in m_choices, each anchored by a persistent index in column 0, so they follow
 * their row as rows move and are skipped once the row is gone. Return or Enter in an editor is
 * caught in eventFilter, and a queued call then commits, closes the editor and moves the table to
 * its next cell.
 */
#include "OVTableItemDelegate.h"

#include "DateTexts.h"
#include "DigitShape.h"
#include "MengenValidator.h"
#include "OVItem.h"
#include "OVItemDatum.h"
#include "OVItemDatumZeit.h"
#include "OVItemMenge.h"
#include "OVItemModel.h"
#include "OVItemString.h"
#include "OVItemZeit.h"
#include "OVTable.h"
#include "PreisAusdruck.h"
#include "ProzentValidator.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <algorithm>

namespace {

// Every size hint has this fixed height, whatever the font.
constexpr int CellHeight = 20;
// Room added beyond the widest choice text, both in the size hint and when a choice column is
// widened on a press.
constexpr int ChoiceExtraWidth = 30;
// The least width a date column is given before its editor opens, so the date editor fits.
constexpr int DateColumnWidth = 90;
// The text rectangle starts this many pixels below the cell's top edge.
constexpr int TextTopOffset = 3;

// paint uses this alignment unless the model gives the column its own alignment. Kinds not listed
// here, StringType among them, are left-aligned.
Qt::Alignment alignmentForType(int type)
{
    switch (type) {
    case OVItem::IntegerType:
    case OVItem::DoubleType:
    case OVItem::PreisType:
    case OVItem::ZeitType:
        return Qt::AlignRight;
    case OVItem::MengeType:
    case OVItem::ProzentType:
    case OVItem::DatumType:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// A quantity editor only takes numbers; the cell's unit symbol ("2,5 m") stays outside.
QString editableQuantityText(const OVItem *item)
{
    QString text = item->shownText();
    if (item->type() == OVItem::MengeType) {
        const QString unit =
            static_cast<const OVItemMenge *>(item)->mengeValue().unitText(Menge::ShortSymbol);
        // Example: the shown text is "2,5 m" and the unit is "m", so the suffix is " m" and "2,5"
        // is left. A text without that suffix, or an empty unit, stays whole.
        const QString suffix = QLatin1Char(' ') + unit;
        if (!unit.isEmpty() && text.endsWith(suffix))
            text.chop(suffix.size());
    }
    return text;
}

// The editor is frameless so it fills the cell without a border. Vertical centring is added to
// whatever horizontal alignment is given.
QLineEdit *newLineEdit(QWidget *parent, Qt::Alignment alignment)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(alignment | Qt::AlignVCenter);
    return edit;
}

} // namespace

// The table becomes the delegate's QObject parent. m_model may be null; every method then falls
// back to the QItemDelegate behaviour or does nothing.
OVTableItemDelegate::OVTableItemDelegate(OVItemModel *model, OVTable *table)
    : QItemDelegate(table)
    , m_model(model)
    , m_table(table)
{
}

// A linear search that skips anchors made invalid by removing their row. The returned pointer
// points into m_choices and stays valid only until m_choices changes.
const OVTableItemDelegate::RowChoices *OVTableItemDelegate::findChoices(int row) const
{
    for (const RowChoices &choices : m_choices) {
        if (choices.anchor.isValid() && choices.anchor.row() == row)
            return &choices;
    }
    return nullptr;
}

void OVTableItemDelegate::setRowChoices(int row, const QList<int> &ids, const QStringList &texts)
{
    // Removing the row's old entry first keeps at most one entry per row. Dead anchors are pruned
    // here as well, so an empty list only removes.
    m_choices.removeIf([row](const RowChoices &choices) {
        return !choices.anchor.isValid() || choices.anchor.row() == row;
    });
    // Surplus ids or texts are dropped. For example, 3 ids with 2 texts keep 2 pairs.
    const qsizetype count = std::min(ids.size(), texts.size());
    if (count == 0 || !m_model || row < 0 || row >= m_model->rowCount() ||
        m_model->columnCount() == 0)
        return;
    // The anchor is column 0 of the row, so a row only gets choices if the model has at least one
    // column.
    m_choices.append(
        {QPersistentModelIndex(m_model->index(row, 0)), ids.first(count), texts.first(count)});
}

QList<int> OVTableItemDelegate::rowChoiceIds(int row) const
{
    const RowChoices *choices = findChoices(row);
    return choices ? choices->ids : QList<int>();
}

QStringList OVTableItemDelegate::rowChoiceTexts(int row) const
{
    const RowChoices *choices = findChoices(row);
    return choices ? choices->texts : QStringList();
}

// Lists the rows that still have live choices, in ascending order. Rows whose anchor became
// invalid are left out.
QList<int> OVTableItemDelegate::choiceRows() const
{
    QList<int> rows;
    for (const RowChoices &choices : m_choices) {
        if (choices.anchor.isValid())
            rows.append(choices.anchor.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Gives the width in pixels of the widest choice text, or 0 when there are no texts.
int OVTableItemDelegate::widestChoice(const RowChoices &choices, const QFontMetrics &metrics) const
{
    int widest = 0;
    for (const QString &text : choices.texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Uses the style's focus frame margin plus one. When the option carries no widget, the application
// style is used.
int OVTableItemDelegate::textMargin(const QStyleOptionViewItem &option) const
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// The same place QItemDelegate::editorEvent looks for a click on the check box.
QRect OVTableItemDelegate::checkBoxRect(const QStyleOptionViewItem &option) const
{
    // doCheck gives the size of the box. doLayout, with empty display and decoration rectangles,
    // places the box alone within option.rect, so the painted box and the clickable box coincide.
    QRect checkRect = doCheck(option, option.rect, Qt::Checked);
    QRect emptyRect;
    doLayout(option, &checkRect, &emptyRect, &emptyRect, false);
    return checkRect;
}

void OVTableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // Indexes without an OVItem are painted by QItemDelegate.
    const OVItem *item = m_model ? m_model->item(index) : nullptr;
    if (!item) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    // Saved because the font, pen and fill change below; restored at the end of paint.
    painter->save();

    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled
            ? (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    const QColor background = m_model->background(index.row(), index.column());
    // Whether the cell is current is taken from the table's currentIndex, not from the option's
    // state.
    const bool current = m_table && m_table->currentIndex() == index;
    const bool selected = option.state & QStyle::State_Selected;

    QColor fill = background;
    QColor textColor = option.palette.color(group, QPalette::Text);
    if (current) {
        // The current cell keeps its own background, with black text.
        if (selected)
            textColor = Qt::black;
    } else if (selected) {
        const QColor highlight = option.palette.color(group, QPalette::Highlight);
        fill = highlight;
        // A white cell gets the plain highlight colour; any other background is averaged channel
        // by channel. Example: highlight (48,140,198) with background (255,255,200) gives
        // (151,169,199).
        if (background != QColor(Qt::white)) {
            fill = QColor((highlight.red() + background.red()) / 2,
                          (highlight.green() + background.green()) / 2,
                          (highlight.blue() + background.blue()) / 2);
        }
        textColor = option.palette.color(group, QPalette::HighlightedText);
        // A light mix (a coloured or shaded cell) would leave light text hard to read.
        if (fill != highlight && qGray(fill.rgb()) > 150)
            textColor = Qt::black;
    }
    painter->fillRect(option.rect, fill);

    const int margin = textMargin(option);
    // The text rectangle is inset by the margin on the left and right, and by TextTopOffset at the
    // top.
    QRect textRect = option.rect.adjusted(margin, TextTopOffset, -margin, 0);
    if (item->isCheckable()) {
        const QRect checkRect = checkBoxRect(option);
        drawCheck(painter, option, checkRect, item->isChecked() ? Qt::Checked : Qt::Unchecked);
        // The text starts one pixel after the check box plus the margin.
        textRect.setLeft(checkRect.right() + 1 + margin);
    }

    const QString &text = item->shownText();
    // Nothing is drawn for an empty text or a cell with no room left for text.
    if (!text.isEmpty() && textRect.width() > 0) {
        Qt::Alignment alignment = alignmentForType(item->type());
        // Only the horizontal bits of a column alignment are kept, because vertical centring is
        // always added when drawing.
        if (const auto columnAlignment = m_model->columnAlignment(index.column()))
            alignment = *columnAlignment & Qt::AlignHorizontal_Mask;
        painter->setFont(option.font);
        painter->setPen(textColor);
        // Text too wide for the rectangle is elided in the option's elide mode.
        const QString shown =
            option.fontMetrics.elidedText(text, option.textElideMode, textRect.width());
        painter->drawText(textRect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }

    // The focus frame is drawn last, so it sits on top of the fill and the text.
    drawFocus(painter, option, option.rect);
    painter->restore();
}

void OVTableItemDelegate::drawFocus(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QRect &rect) const
{
    // Draws only when the cell has focus. The rectangle is shrunk by one pixel at the right and
    // bottom so the 1-pixel black frame stays inside the cell.
    if (!(option.state & QStyle::State_HasFocus) || !rect.isValid())
        return;
    painter->save();
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QSize OVTableItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const OVItem *item = m_model ? m_model->item(index) : nullptr;
    if (!item)
        return QItemDelegate::sizeHint(option, index);
    // A cell spanning two or more columns asks for zero width, so its text does not widen the
    // first column of the span.
    if (m_table && m_table->columnSpan(index.row(), index.column()) >= 2)
        return {0, CellHeight};

    const int margin = textMargin(option);
    // The text width plus the margin on both sides plus one pixel. Example: text 40 and margin 3
    // give 47.
    int width = textWidth(option, item->shownText()) + 2 * margin + 1;
    if (item->isCheckable())
        width += checkBoxRect(option).width() + margin;
    // A choice row asks for at least the widest choice plus ChoiceExtraWidth, so the combo box
    // fits.
    if (const RowChoices *choices = findChoices(index.row()))
        width = std::max(width, widestChoice(*choices, option.fontMetrics) + ChoiceExtraWidth);
    return {width, CellHeight};
}

int OVTableItemDelegate::textWidth(const QStyleOptionViewItem &option, const QString &text) const
{
    // Bounded: a table of many distinct texts starts over rather than grow without end.
    constexpr qsizetype MostWidths = 50000;
    // The cache starts over when the font changes or when it reaches MostWidths entries.
    if (option.font != m_widthsFont || m_widths.size() >= MostWidths) {
        m_widths.clear();
        m_widthsFont = option.font;
    }
    if (m_widths.isEmpty())
        m_widthsDigitsAlike = DigitShape::digitsAlike(option.font);
    const QString key = m_widthsDigitsAlike ? DigitShape::withZeros(text) : text;
    const auto known = m_widths.constFind(key);
    if (known != m_widths.cend())
        return *known;
    // The width is measured on the key, not on the original text, so the stored value holds for
    // every text that maps to this key.
    const int width = option.fontMetrics.horizontalAdvance(key);
    m_widths.insert(key, width);
    return width;
}

QWidget *OVTableItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    Q_UNUSED(option)
    const OVItem *item = m_model ? m_model->item(index) : nullptr;
    if (!item)
        return nullptr;

    // A row with choices gets a combo box, whatever the cell's kind.
    if (const RowChoices *choices = findChoices(index.row())) {
        auto *combo = new QComboBox(parent);
        combo->setMaxVisibleItems(30);
        combo->addItems(choices->texts);
        // Each change of the combo's index commits at once through slotComboIndexChanged, without
        // waiting for the editor to close.
        connect(combo, &QComboBox::currentIndexChanged, this,
                &OVTableItemDelegate::slotComboIndexChanged);
        return combo;
    }

    switch (item->type()) {
    case OVItem::StringType:
        return newLineEdit(parent, Qt::AlignLeft);
    case OVItem::DoubleType: {
        QLineEdit *edit = newLineEdit(parent, Qt::AlignRight);
        // The cell shows the neutral notation, so the editor reads it too.
        auto *validator = new QDoubleValidator(edit);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
        return edit;
    }
    case OVItem::MengeType: {
        QLineEdit *edit = newLineEdit(parent, Qt::AlignHCenter);
        edit->setValidator(new MengenValidator(true, edit, true));
        return edit;
    }
    case OVItem::ProzentType: {
        QLineEdit *edit = newLineEdit(parent, Qt::AlignHCenter);
        edit->setValidator(new ProzentValidator(edit, true, true));
        return edit;
    }
    case OVItem::PreisType: {
        QLineEdit *edit = newLineEdit(parent, Qt::AlignRight);
        // Input is limited to text that matches PreisAusdruck::inputPattern.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(PreisAusdruck::inputPattern()), edit));
        return edit;
    }
    case OVItem::DatumType: {
        auto *edit = new QDateEdit(parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        const QDate date = static_cast<const OVItemDatum *>(item)->dateValue();
        // A cell without a valid date opens the editor on today's date; the editor has no empty
        // state.
        edit->setDate(date.isValid() ? date : QDate::currentDate());
        return edit;
    }
    case OVItem::DatumZeitType: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm"));
        const QDateTime dateTime = static_cast<const OVItemDatumZeit *>(item)->dateTimeValue();
        // A cell without a valid date and time opens the editor on the current date and time.
        edit->setDateTime(dateTime.isValid() ? dateTime : QDateTime::currentDateTime());
        return edit;
    }
    case OVItem::ZeitType: {
        auto *edit = new QTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("hh:mm"));
        edit->setTime(static_cast<const OVItemZeit *>(item)->timeValue());
        return edit;
    }
    // IntegerType and every kind not listed above get an integer editor that reads the C locale.
    default: {
        QLineEdit *edit = newLineEdit(parent, Qt::AlignRight);
        auto *validator = new QIntValidator(edit);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
        return edit;
    }
    }
}

void OVTableItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const OVItem *item = m_model ? m_model->item(index) : nullptr;
    if (!item)
        return;

    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const RowChoices *choices = findChoices(index.row());
        int selected = -1;
        // For a string cell, the stored choice id is looked up among the row's ids. If it is not
        // there, or for other kinds, the choice is found by an exact match on the shown text.
        if (choices && item->type() == OVItem::StringType) {
            const int id = static_cast<const OVItemString *>(item)->choiceIndex();
            selected = int(choices->ids.indexOf(id));
        }
        if (selected < 0)
            selected = combo->findText(item->shownText(), Qt::MatchExactly);
        if (selected >= 0) {
            // Showing the cell's value is no choice of the user's.
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(selected);
        }
        return;
    }
    // Line edits get the shown text, with a quantity's unit symbol removed.
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(editableQuantityText(item));
        return;
    }
    // Date and time editors take the cell's value; the texts of the cells (four-digit
    // years, no seconds) are not what these editors read.
    if (auto *edit = qobject_cast<QDateEdit *>(editor)) {
        if (item->type() == OVItem::DatumType) {
            const QDate date = static_cast<const OVItemDatum *>(item)->dateValue();
            if (date.isValid())
                edit->setDate(date);
        } else if (const QDate date = dateFromText(item->shownText()); date.isValid()) {
            edit->setDate(date);
        }
        return;
    }
    if (auto *edit = qobject_cast<QTimeEdit *>(editor)) {
        // A time editor on a cell of another kind keeps the time it already has.
        if (item->type() == OVItem::ZeitType)
            edit->setTime(static_cast<const OVItemZeit *>(item)->timeValue());
        return;
    }
    // Tested after the date and time editors, because QDateEdit and QTimeEdit are themselves
    // QDateTimeEdits and would be caught here if this test came first.
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        if (item->type() == OVItem::DatumZeitType) {
            const QDateTime dateTime = static_cast<const OVItemDatumZeit *>(item)->dateTimeValue();
            if (dateTime.isValid())
                edit->setDateTime(dateTime);
        }
        return;
    }
    QItemDelegate::setEditorData(editor, index);
}

void OVTableItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const RowChoices *choices = findChoices(index.row());
        const int selected = combo->currentIndex();
        // A selection outside the row's ids, or a missing choice list, stores id -1.
        const int id = choices && selected >= 0 && selected < choices->ids.size()
                           ? choices->ids.at(selected)
                           : -1;
        // The choice id is written to the item before setData, so the id is already stored when
        // the model handles the new text.
        if (OVItem *item = m_model ? m_model->item(index) : nullptr;
            item && item->type() == OVItem::StringType)
            static_cast<OVItemString *>(item)->setChoiceIndex(id);
        // When nothing is selected, an empty text is written.
        model->setData(index, selected >= 0 ? combo->currentText() : QString(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    // Tested in the same order as in setEditorData, so a QDateTimeEdit is only treated as such
    // when it is neither a date nor a time editor.
    if (auto *edit = qobject_cast<QDateEdit *>(editor)) {
        model->setData(index, edit->date(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QTimeEdit *>(editor)) {
        model->setData(index, edit->time(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        model->setData(index, edit->dateTime(), Qt::EditRole);
        return;
    }
    QItemDelegate::setModelData(editor, model, index);
}

void OVTableItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // The editor covers the whole cell rectangle.
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}

bool OVTableItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // A mouse press or a key press in a choice row or a date cell first widens the column to the
    // width the editor needs.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress;
    const OVItem *item = m_model ? m_model->item(index) : nullptr;
    if (press && item && m_table) {
        const int column = index.column();
        if (const RowChoices *choices = findChoices(index.row())) {
            const int needed = widestChoice(*choices, option.fontMetrics) + ChoiceExtraWidth;
            if (m_table->columnWidth(column) < needed)
                m_table->setColumnWidth(column, needed);
            // Returning false leaves the event to the view's edit triggers. For these cells the
            // QItemDelegate handling, which toggles check boxes, is skipped.
            return false;
        }
        if (item->type() == OVItem::DatumType) {
            if (m_table->columnWidth(column) < DateColumnWidth)
                m_table->setColumnWidth(column, DateColumnWidth);
            return false;
        }
    }
    return QItemDelegate::editorEvent(event, model, option, index);
}

bool OVTableItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return QItemDelegate::eventFilter(object, event);

    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are consumed. The commit runs queued, after this key event has been
        // handled, and the QPointer skips it if the editor was deleted in the meantime.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QMetaObject::invokeMethod(
                this,
                [this, guarded = QPointer<QWidget>(editor)] {
                    if (guarded)
                        commitDataAndCloseEditor(guarded);
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    // Choice boxes commit as soon as a choice is made; losing the focus changes nothing.
    if (event->type() == QEvent::FocusOut && qobject_cast<QComboBox *>(editor))
        return false;
    return QItemDelegate::eventFilter(object, event);
}

void OVTableItemDelegate::slotComboIndexChanged(int index)
{
    // Commits the combo box that sent the signal, so the model gets the choice while the box stays
    // open.
    Q_UNUSED(index)
    if (auto *combo = qobject_cast<QComboBox *>(sender()))
        emit commitData(combo);
}

void OVTableItemDelegate::slotSpinBoxValueChanged(int value)
{
    // Commits the widget that sent the signal at every change of its value.
    Q_UNUSED(value)
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

void OVTableItemDelegate::commitDataAndCloseEditor(QWidget *editor)
{
    if (!editor)
        return;
    const QPointer<QWidget> guarded(editor);
    const QPointer<OVTable> table(m_table);
    // Anything connected to commitData may delete the editor or the table, so both are guarded by
    // QPointers before going on.
    emit commitData(editor);
    // Whoever heard of the edit may have closed the editor already.
    if (guarded)
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Moving on only after the editor closes reproduces what Enter does in the table itself.
    if (table)
        table->moveToNextCell();
}
