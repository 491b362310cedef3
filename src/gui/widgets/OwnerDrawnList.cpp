/*
 * Turns a QListView into a list of equally high rows painted by a caller's function, and gives
 * such functions their row colours and focus frame. makeOwnerDrawn attaches two helpers owned by
 * the list: a delegate that forwards painting, and a watcher that supplies a current row. The list
 * must already have its model, because the watcher connects to that model's signals.
 */
#include "gui/widgets/OwnerDrawnList.h"

#include "core/skins/SkinColors.h"
#include "core/skins/SkinLayout.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace rz {

namespace {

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
        // The base class paints nothing, so background, selection and focus are all left to the
        // function.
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

// Gives a list with the focus a current row when it has none.
class FocusRow final : public QObject
{
public:
    explicit FocusRow(QListView &list)
        : QObject(&list)
        , m_list(list)
    {
        list.installEventFilter(this);
        connect(list.model(), &QAbstractItemModel::rowsInserted, this, &FocusRow::ensureCurrent);
        connect(list.model(), &QAbstractItemModel::modelReset, this, &FocusRow::ensureCurrent);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ensureCurrent();
        return false;
    }

private:
    void ensureCurrent()
    {
        // An existing current row is kept. A list focused while empty gets its row later, through
        // rowsInserted or modelReset.
        if (!m_list.hasFocus() || m_list.currentIndex().isValid() || m_list.model()->rowCount() == 0)
            return;
        // NoUpdate makes row 0 current without selecting it, so taking the focus does not change
        // the selection.
        m_list.selectionModel()->setCurrentIndex(m_list.model()->index(0, 0), QItemSelectionModel::NoUpdate);
    }

    QListView &m_list;
};

} // namespace

void makeOwnerDrawn(QListView &list, int rowHeight, DrawItem drawItem)
{
    new FocusRow(list);
    list.setItemDelegate(new OwnerDrawnRows(rowHeight, std::move(drawItem), &list));
    // Holds because sizeHint gives the same size for every row; the view may then measure one row
    // for all.
    list.setUniformItemSizes(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette white = list.palette();
    white.setColor(QPalette::Base, Qt::white);
    list.setPalette(white);
}

// Gives the background, then the text colour. Disabled is tested first, so a selected row in a
// disabled list looks like the others.
RowColours rowColours(
    const QWidget &list, QStyle::State state, std::uint32_t selectionColor, const QColor &background)
{
    const QPalette &palette = list.palette();
    if (!list.isEnabled())
        return { skinColor(ClBtnFace, palette), skinColor(ClBtnShadow, palette) };
    if (state & QStyle::State_Selected)
        return { skinColor(selectionColor, palette, palette.color(QPalette::Highlight)), Qt::white };
    return { background, palette.color(QPalette::Active, QPalette::WindowText) };
}

void drawRowFocus(QPainter &painter, const QRect &rect, QStyle::State state)
{
    // The view sets this state only for the current row of a focused list, which is why FocusRow
    // makes sure there is one.
    if (state & QStyle::State_HasFocus)
        drawFocusFrame(painter, rect.adjusted(0, 0, -1, -1));
}

} // namespace rz
