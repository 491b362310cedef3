/*
 * Changes one setting of a widget on a copy of its palette or font, then sets the copy back, so
 * the other settings stay.
 */
#include "gui/widgets/WidgetHelpers.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace rz {

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    // Text fields draw with Text, labels with WindowText.
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void setBackgroundColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without it a child widget does not fill itself with its Window colour.
    widget->setAutoFillBackground(true);
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace rz
