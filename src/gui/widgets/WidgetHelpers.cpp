/*
 * Changes a colour or the boldness on a copy of the widget's palette or font, so its other
 * settings survive, and paints the focus frame.
 */
#include "gui/widgets/WidgetHelpers.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace rz {

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void setBackgroundColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // A plain child widget does not paint its Window colour without this.
    widget->setAutoFillBackground(true);
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// The one-pixel pen reaches past the right and bottom edges: a 10 by 10 frame covers 11 by 11
// pixels.
void drawFocusFrame(QPainter &painter, const QRect &frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    // The gaps between dots stay unpainted, so the white beneath shows through.
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
    painter.restore();
}

} // namespace rz
