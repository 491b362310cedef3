#pragma once

#include <QColor>
#include <QStyle>
#include <QStyledItemDelegate>
#include <functional>

class QListWidget;
class QPainter;

namespace rz {

// Rows of a list that its page draws itself, all of one height.
class RowDelegate final : public QStyledItemDelegate
{
public:
    using Paint = std::function<void(QPainter &painter, int row, const QRect &rect, QStyle::State state)>;

    RowDelegate(int rowHeight, Paint paint, QObject *parent);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override;

private:
    int m_rowHeight;
    Paint m_paint;
};

// The colours of one drawn row: a selected row in the selection colour with white text, another row
// in its own background with the window-text colour, every row of a disabled list in the
// button-face colour with button-shadow text.
struct RowColors
{
    QColor background;
    QColor text;
};
RowColors rowColors(const QListWidget &list, QStyle::State state, const QColor &selection,
    const QColor &background = Qt::white);

// The focus rectangle around a row that has the keyboard focus.
void drawRowFocus(QPainter &painter, const QListWidget &list, const QRect &rect, QStyle::State state,
    const QColor &background);

} // namespace rz
