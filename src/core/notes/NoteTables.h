#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

namespace rz {

// The per-type and per-month tables that show a note. Notes files are not validated beyond their
// first signature, so a stored type, month or day may lie outside these tables; the accessors
// below never index outside them: an unknown type is shown as an event, an unknown month by its
// number.

// Heading of a note by type, "%s" standing for the title.
inline constexpr std::array<const char16_t *, 5> TitleFormats {
    u"%s",
    u"Spotkanie z %s",
    u"Rocznica %s",
    u"Urodziny %s",
    u"%s",
};
// Picture of a note by type, relative to the content server's root.
inline constexpr std::array<const char16_t *, 5> TypeIcons {
    u"images/ev_event.gif",
    u"images/ev_meet.gif",
    u"images/ev_ann.gif",
    u"images/ev_birth.gif",
    u"images/ev_task.gif",
};
// Names of the types in the order the editor lists them.
inline constexpr std::array<const char16_t *, 5> NoteTypeNames {
    u"Zdarzenie",
    u"Spotkanie",
    u"Rocznica",
    u"Urodziny",
    u"Zadanie",
};
// Row background of an unselected note in the notes list, by type.
inline constexpr std::array<std::array<std::uint8_t, 3>, 5> TypeColours { {
    { 255, 248, 240 },
    { 242, 255, 240 },
    { 255, 255, 240 },
    { 240, 241, 255 },
    { 255, 240, 240 },
} };
// Months 1 to 12 in Roman numerals, index 0 being January.
inline constexpr std::array<const char16_t *, 12> RomanMonths {
    u"I",
    u"II",
    u"III",
    u"IV",
    u"V",
    u"VI",
    u"VII",
    u"VIII",
    u"IX",
    u"X",
    u"XI",
    u"XII",
};

// The type a stored type byte is shown as: itself when known, else an event.
std::uint8_t shownType(std::uint8_t type);
// The type's heading filled with title (the title is inserted as it is, never re-read as a format).
QString formatTitle(std::uint8_t type, const QString &title);
QString typeIcon(std::uint8_t type);
QString typeName(std::uint8_t type);
QColor typeColour(std::uint8_t type);
// "I" to "XII"; a month outside 1..12 as its decimal number.
QString romanMonth(std::uint8_t month);

} // namespace rz
