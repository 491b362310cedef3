#pragma once

#include <QColor>
#include <QStyle>
#include <cstdint>
#include <functional>

class QListWidget;
class QPainter;
class QRect;
class QWidget;

namespace rz {

// The program's lists whose rows it draws itself (skins, notes): every row of one height, white
// below the last row, one row selected at a time.

using DrawItem = std::function<void(QPainter &painter, int row, const QRect &rect, QStyle::State state)>;

// Makes list owner-drawn: drawItem paints each row.
void makeOwnerDrawn(QListWidget &list, int rowHeight, DrawItem drawItem);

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

// The focus rectangle around a row that has the keyboard focus; nothing for other rows.
void drawRowFocus(
    QPainter &painter, const QWidget &list, const QRect &rect, QStyle::State state, const QColor &background);

} // namespace rz
