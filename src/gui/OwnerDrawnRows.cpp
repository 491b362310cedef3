/*
 * Lets a page paint the rows of its list itself. The delegate gives all rows one height and hands
 * each to the page's callback, and the two helpers supply the colours and the focus frame such a
 * callback needs.
 */
#include "gui/OwnerDrawnRows.h"

#include "core/skins/SkinLayout.h"

#include <QListWidget>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace rz {

RowDelegate::RowDelegate(int rowHeight, Paint paint, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
    , m_paint(std::move(paint))
{
}

// The base class is not called, so the callback must paint everything, background and selection
// included. An empty callback would throw here.
void RowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_paint(*painter, index.row(), option.rect, option.state);
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(0, m_rowHeight);
}

RowColors rowColors(
    const QListWidget &list, QStyle::State state, const QColor &selection, const QColor &background)
{
    const QPalette &palette = list.palette();
    // Tested before the selection, so a selected row in a disabled list is grey like the others.
    if (!list.isEnabled())
        return { skinColor(0x8000000F, palette), skinColor(0x80000010, palette) }; // button face, shadow
    if (state & QStyle::State_Selected)
        return { selection, Qt::white };
    // The Active group is named outright, so the text keeps its colour when the window loses
    // focus.
    return { background, palette.color(QPalette::Active, QPalette::WindowText) };
}

void drawRowFocus(QPainter &painter, const QListWidget &list, const QRect &rect, QStyle::State state,
    const QColor &background)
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
