/*
 * Hands the painting of a list's rows to a caller's function through an item delegate, and
 * supplies the colours and focus frame that function can draw with. After makeOwnerDrawn, a row's
 * repaint reaches the function with the row number, rectangle and style state. The function passes
 * that state on to rowColours and drawRowFocus, which keep nothing between calls.
 */
#include "gui/widgets/OwnerDrawnList.h"

#include "core/skins/SkinColors.h"
#include "core/skins/SkinLayout.h"

#include <QListWidget>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

namespace rz {

namespace {

// The base delegate's painting does not run, so the function must draw background, text and focus
// itself.
class OwnerDrawnRows final : public QStyledItemDelegate
{
public:
    OwnerDrawnRows(int rowHeight, DrawItem drawItem, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_rowHeight(rowHeight)
        , m_drawItem(std::move(drawItem))
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_drawItem(*painter, index.row(), option.rect, option.state);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(0, m_rowHeight);
    }

private:
    int m_rowHeight;
    DrawItem m_drawItem;
};

} // namespace

void makeOwnerDrawn(QListWidget &list, int rowHeight, DrawItem drawItem)
{
    // The list becomes the delegate's parent and deletes it; setItemDelegate itself takes no
    // ownership.
    list.setItemDelegate(new OwnerDrawnRows(rowHeight, std::move(drawItem), &list));
    list.setUniformItemSizes(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette white = list.palette();
    white.setColor(QPalette::Base, Qt::white);
    list.setPalette(white);
}

RowColours rowColours(
    const QWidget &list, QStyle::State state, std::uint32_t selectionColor, const QColor &background)
{
    const QPalette &palette = list.palette();
    // Tested before the selection, so a selected row of a disabled list also gets the button
    // colours.
    if (!list.isEnabled())
        return { skinColor(ClBtnFace, palette), skinColor(ClBtnShadow, palette) };
    if (state & QStyle::State_Selected)
        return { skinColor(selectionColor, palette, palette.color(QPalette::Highlight)), Qt::white };
    // The Active group keeps the text colour the same when the window is inactive.
    return { background, palette.color(QPalette::Active, QPalette::WindowText) };
}

void drawRowFocus(
    QPainter &painter, const QWidget &list, const QRect &rect, QStyle::State state, const QColor &background)
{
    if (!(state & QStyle::State_HasFocus))
        return;
    QStyleOptionFocusRect focus;
    focus.rect = rect;
    focus.state = state;
    focus.backgroundColor = background;
    list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &list);
}

} // namespace rz
