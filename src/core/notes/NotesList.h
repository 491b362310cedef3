#pragma once

#include <QString>

namespace rz {

class NoteRecord;
class TCalendar;

// What the note store needs of the notes list it keeps in step with its contents. The list draws
// row N from the store's note N; its item texts are the note titles.
class NotesList
{
public:
    virtual ~NotesList() = default;
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    // Removes every item; no row stays selected.
    virtual void clear() = 0;
    // A row for the store's next note. The title is made from the note only by a list that keeps
    // it: for a full store that is 65,536 texts to decode.
    virtual void append(const NoteRecord &note) = 0;
    // Runs the handler the notes page attaches to the list's click, with the store as sender.
    virtual void runClickHandler(TCalendar &sender) = 0;
};

} // namespace rz
