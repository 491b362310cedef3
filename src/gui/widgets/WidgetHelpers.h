#pragma once

class QColor;
class QPainter;
class QRect;
class QWidget;

namespace rz {

// Small settings shared by the windows' controls.
void setTextColor(QWidget *widget, const QColor &color);
void setBackgroundColor(QWidget *widget, const QColor &color);
void setBold(QWidget *widget);
// The focus mark of the program's own controls: a frame of black dots over white on the frame's
// pixels, seen on any picture of any skin and on any row colour.
void drawFocusFrame(QPainter &painter, const QRect &frame);

} // namespace rz
