#pragma once

#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>

namespace rz {

// Where the shown main window goes: only the work area's width and height count, not its origin.
// Centred: halfway, halved toward zero (negative when the window is larger); otherwise 5 pixels in
// from the right and bottom edges.
QPoint mainWindowPosition(QSize workArea, QSize window, bool centred);

// The tray picture: 0 grey and 1 coloured in few colours, 2 and 3 the same in full colour, which
// system version classes 2 to 4 get.
int trayPictureIndex(bool ready, int osClass);

// Tray hints and the first-day balloon.
QString trayHint(bool ready);
QString trayBalloonTitle();
QString trayBalloonText();

// The first day of use: the calendar day of the first run is today.
bool isFirstDayOfUse(double firstRunDate, const QDateTime &now);

} // namespace rz
