#pragma once

#include "notes/Calendar.h"
#include "notes/NotesList.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QStringList>
#include <vector>

namespace rz::test {

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime value = {})
        : value(std::move(value))
    {
    }
    QDateTime now() const override { return value; }
    QDateTime value;
};

// Records every box it is asked to show and answers OK.
class RecordingMessageBoxes final : public MessageBoxes
{
public:
    struct Shown
    {
        QString text;
        QString caption;
        MessageIcon icon;
    };
    MessageAnswer show(
        const QString &text, const QString &caption, MessageIcon icon, MessageButtons, QWidget *) override
    {
        shown.push_back({ text, caption, icon });
        return MessageAnswer::Ok;
    }
    std::vector<Shown> shown;
};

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
    void append(const QString &text) override { items << text; }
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
