#pragma once

#include <QPixmap>
#include <cstdint>

namespace rz {

// The program's picture of a note type at 12 (the notes list) or 24 pixels (the note editor); an
// unknown type has the event's picture.
QPixmap noteIcon(std::uint8_t type, int size);

} // namespace rz
