#pragma once

class QColor;
class QWidget;

namespace rz {

// Small settings shared by the windows' controls.
void setTextColor(QWidget *widget, const QColor &color);
void setBackgroundColor(QWidget *widget, const QColor &color);
void setBold(QWidget *widget);

} // namespace rz
