/*
 * Turns stored type and month bytes into display values, each type lookup going through shownType
 * first, so that type 7 gets an event's heading, icon, name and colour.
 */
#include "core/notes/NoteTables.h"

#include "core/notes/NoteRecord.h"

namespace rz {

std::uint8_t shownType(std::uint8_t type)
{
    return type < NoteTypeCount ? type : std::uint8_t(ntEvent);
}

QString formatTitle(std::uint8_t type, const QString &title)
{
    QString heading = QString::fromUtf16(TitleFormats[shownType(type)]);
    const qsizetype at = heading.indexOf(u"%s");
    // Only the placeholder found in the format is replaced, so a title that itself contains "%s"
    // stays intact.
    return at < 0 ? heading : heading.replace(at, 2, title);
}

QString typeIcon(std::uint8_t type)
{
    return QString::fromUtf16(TypeIcons[shownType(type)]);
}

QString typeName(std::uint8_t type)
{
    return QString::fromUtf16(NoteTypeNames[shownType(type)]);
}

QColor typeColour(std::uint8_t type)
{
    const auto &rgb = TypeColours[shownType(type)];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QString romanMonth(std::uint8_t month)
{
    if (month < 1 || month > RomanMonths.size())
        return QString::number(month);
    return QString::fromUtf16(RomanMonths[month - 1]);
}

} // namespace rz
