#pragma once

#include <QColor>
#include <QStyle>
#include <cstdint>
#include <functional>

class QListView;
class QPainter;
class QRect;
class QWidget;

namespace rz {

// The program's lists whose rows it draws itself (skins, notes): every row of one height, white
// below the last row, one row selected at a time.

using DrawItem = std::function<void(QPainter &painter, int row, const QRect &rect, QStyle::State state)>;

// Makes list owner-drawn: drawItem paints each row. A list that gets the focus (by a click too) and
// has no current row, or is refilled while it has the focus, makes its first row current without
// selecting it, so the focus has a row to show on and the arrows start there. A list with a model of
// its own has it set before this.
void makeOwnerDrawn(QListView &list, int rowHeight, DrawItem drawItem);

struct RowColours
{
    QColor background;
    QColor text;
};

// A selected row has the applied skin's selection colour (its ColorConfig) behind white text; any
// other row the given background behind the window-text colour. A disabled list draws every row in
// the button colours.
RowColours rowColours(
    const QWidget &list, QStyle::State state, std::uint32_t selectionColor, const QColor &background);

// The focus mark around the row that has the focus, however the list got it (arrows move the
// selection after a click as after Tab); nothing for other rows.
void drawRowFocus(QPainter &painter, const QRect &rect, QStyle::State state);

} // namespace rz
