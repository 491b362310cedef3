#pragma once

#include <QFont>

namespace rz {

// The font of the program's windows: Tahoma at 11 pixels (or the given character height), or the
// nearest narrow sans-serif the desktop has, since the texts are laid out for Tahoma's widths.
QFont programFont(int pixelSize = 11);

} // namespace rz
