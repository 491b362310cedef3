/*
 * Loads a note type's picture from the program's resources.
 */
#include "gui/widgets/NoteIcons.h"

#include "core/notes/NoteRecord.h"
#include "core/notes/NoteTables.h"

#include <array>

namespace rz {

QPixmap noteIcon(std::uint8_t type, int size)
{
    static constexpr std::array<const char *, 5> names { "event", "meeting", "anniversary", "birthday",
        "task" };
    static_assert(names.size() == NoteTypeCount);
    // The size fills both places of %1: size 12 and index 1 give :/notes/12x12/meeting.png.
    return QPixmap(QStringLiteral(":/notes/%1x%1/%2.png")
                       .arg(QString::number(size), QLatin1String(names[shownType(type)])));
}

} // namespace rz
