#pragma once

#include <QFont>
#include <QIcon>

namespace rz {

// The font of the program's windows: Tahoma at 11 pixels (or the given character height), or the
// nearest narrow sans-serif the desktop has, since the texts are laid out for Tahoma's widths.
QFont programFont(int pixelSize = 11);

// The program's icon (an alarm clock), for its windows and the about page.
QIcon programIcon();

} // namespace rz
