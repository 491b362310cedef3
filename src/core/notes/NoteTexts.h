#pragma once

#include <QString>
#include <cstdint>

namespace rz {

class NoteRecord;

// How a note's texts are shown in the notes list and edited in the note editor.

// The date of a row in the notes list: the day with at least two digits, a dot and the month in
// Roman numerals ("07.III"); no year. A month outside 1..12 shows its number.
QString noteRowDate(std::uint8_t day, std::uint8_t month);
QString noteRowDate(const NoteRecord &note);
// The heading of a row in the notes list: the type's heading filled with the title (an unknown type
// as an event). Unlike the info page, the list shows no years.
QString noteRowHeading(const NoteRecord &note);

// The first capacity UTF-16 units of text, one fewer where the cut would split a character in two.
QString cutText(const QString &text, qsizetype capacity);
// A stored description as the editor shows it: CR LF, and a lone CR or LF, as one line break.
QString descriptionForEditor(const QString &stored);
// An edited description as the record keeps it: line breaks as CR LF, cut to the record's capacity
// without leaving half a line break or half a character at the end.
QString descriptionForRecord(const QString &edited);

} // namespace rz
