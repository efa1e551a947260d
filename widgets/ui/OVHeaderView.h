#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QSize>

// The headers of OVTable. A section described by its text alone is measured once for all
// sections of the same text shape: the row header of a table of a thousand rows needs its
// width from a few hundred sections (numbers that differ only in their digits), and each
// measurement shapes the text.
class OVHeaderView final : public QHeaderView
{
    Q_OBJECT

public:
    explicit OVHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    // Bounded: a header of many distinct texts starts over rather than grow without end.
    static constexpr qsizetype MostSizes = 50000;

    mutable QHash<QString, QSize> m_sizes;
    // The header's font the sizes were measured for.
    mutable QFont m_sizesFont;
    mutable bool m_sizesSorted = false;
    mutable bool m_digitsAlike = false;
};
