#pragma once

#include <QPoint>

class QDialog;
class QWidget;

namespace rz {

// Where the program's small dialogs open: at a place given from the main window's top-left corner.

// Whether the window system lets a program place its windows. X11 does; a Wayland compositor
// places every window itself.
bool programPlacesWindows();

// Places the dialog at offset from the main window's top-left corner. As a window of its own where
// the program places its windows; otherwise (inside) shown inside the main window at that place and
// modal all the same while it is shown: a cover over the rest of the window takes the mouse, and the
// keyboard focus stays in the dialog. Called before each showing.
void placeDialog(QDialog &dialog, QWidget &mainWindow, QPoint offset, bool inside = !programPlacesWindows());

} // namespace rz
