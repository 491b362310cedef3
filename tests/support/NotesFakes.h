#pragma once

#include "FakeServices.h"
#include "core/notes/Calendar.h"
#include "core/notes/NotesList.h"

#include <QStringList>
#include <vector>

namespace rz::test {

// A notes list that keeps its items and the calls it got, in order.
class RecordingNotesList final : public NotesList
{
public:
    void beginUpdate() override { calls << QStringLiteral("begin"); }
    void endUpdate() override { calls << QStringLiteral("end"); }
    void clear() override
    {
        calls << QStringLiteral("clear");
        items.clear();
    }
    void append(const NoteRecord &note) override { items << note.title(); }
    void runClickHandler(TCalendar &sender) override
    {
        calls << QStringLiteral("click");
        clickSender = &sender;
        ++clicks;
    }

    QStringList items;
    QStringList calls;
    TCalendar *clickSender = nullptr;
    int clicks = 0;
};

// A signed note of the given type, title and date.
inline NoteRecord makeNote(
    std::uint8_t type, const QString &title, QDate date, const QString &description = {})
{
    NoteRecord note;
    note.setEventType(type);
    note.setTitle(title);
    note.setDescription(description);
    note.setDate(date);
    note.stampSignature();
    return note;
}

} // namespace rz::test
