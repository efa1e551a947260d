#include "OVHeaderView.h"

#include "DigitShape.h"

#include <QEvent>

OVHeaderView::OVHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // As a table view sets up the headers it makes itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize OVHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *const source = model();
    if (!source)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // A section with a size, font or picture of its own is measured as it is.
    for (const int role : {int(Qt::SizeHintRole), int(Qt::FontRole), int(Qt::DecorationRole)}) {
        if (source->headerData(logicalIndex, orientation(), role).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
    }
    if (font() != m_sizesFont || isSortIndicatorShown() != m_sizesSorted ||
        m_sizes.size() >= MostSizes) {
        m_sizes.clear();
        m_sizesFont = font();
        m_sizesSorted = isSortIndicatorShown();
        // The header measures its texts in bold.
        QFont measured = font();
        measured.setBold(true);
        m_digitsAlike = DigitShape::digitsAlike(measured);
    }
    const QString text =
        source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QString key = m_digitsAlike ? DigitShape::withZeros(text) : text;
    const auto known = m_sizes.constFind(key);
    if (known != m_sizes.cend())
        return *known;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    m_sizes.insert(key, size);
    return size;
}

void OVHeaderView::changeEvent(QEvent *event)
{
    // The style decides the margins around the text (a new font is seen when measuring).
    if (event->type() == QEvent::StyleChange)
        m_sizes.clear();
    QHeaderView::changeEvent(event);
}
