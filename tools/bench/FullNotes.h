#pragma once

#include "NotesFakes.h"
#include "core/notes/NotesFile.h"

#include <vector>

namespace rz::bench {

// As many notes as the notes file holds (65,536), of every type, spread over the months of next
// year with a two-line description each.
inline std::vector<NoteRecord> fullNotes()
{
    constexpr int count = int(MaxNoteRecords);
    std::vector<NoteRecord> notes;
    notes.reserve(count);
    for (int i = 0; i < count; ++i)
        notes.push_back(test::makeNote(std::uint8_t(i % NoteTypeCount),
            QStringLiteral("Notatka nr %1").arg(i), QDate(2006, i % 12 + 1, i % 28 + 1),
            QStringLiteral("Zażółć gęślą jaźń\r\nopis notatki %1").arg(i)));
    return notes;
}

} // namespace rz::bench
