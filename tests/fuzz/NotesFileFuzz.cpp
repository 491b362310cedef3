// Feeds arbitrary bytes to the note store as its notes file, then drives every step that reads
// the loaded notes (sorting, the tables of the notes list, the notes block, saving and loading
// again) and checks that the file is never lost.
#include "NotesFakes.h"
#include "core/notes/NoteTables.h"
#include "core/notes/NotesBlock.h"
#include "core/notes/PolishDate.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "notes file fuzz: %s\n", what);
        std::abort();
    }
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sortedByMonthAndDay(const rz::TCalendar &store)
{
    for (int i = 1; i < store.count(); ++i) {
        const auto *a = store.item(i - 1);
        const auto *b = store.item(i);
        if (a->month() > b->month() || (a->month() == b->month() && a->day() > b->day()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace rz;
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/calendar.dat");
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".bak"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(), "cannot write the input");
    }

    test::FakeClock clock(QDateTime(QDate(2005, 3, 5), QTime(12, 0)));
    test::RecordingNotesList list;
    TCalendar store(&list, path, clock);
    const NotesLoad loaded = store.load();
    const qsizetype records = input.size() / qsizetype(NoteRecord::Size);

    if (loaded.status == NotesLoad::Damaged) {
        check(!input.isEmpty(), "damaged-file message for an empty file");
        check(loaded.putAside && store.count() == 0, "a damaged file gave notes or stayed");
        check(contents(path + QStringLiteral(".bak")) == input, "damaged file not kept beside");
        check(QFileInfo(path).size() == 0, "damaged file not emptied");
        return 0;
    }
    check(loaded.ok() && store.count() == records, "a passing file did not load whole");
    check(contents(path) == input, "loading changed the file");
    check(sortedByMonthAndDay(store), "loaded notes not sorted");
    check(list.items.size() == store.count() && list.clicks == 1, "list not refilled");

    // Everything the notes list and the editor read of a note, with whatever type, month and day it holds.
    qsizetype shown = 0;
    for (const NoteRecord &note : store.notes()) {
        shown += formatTitle(note.eventType(), note.title()).size() + typeIcon(note.eventType()).size()
            + typeName(note.eventType()).size() + romanMonth(note.month()).size()
            + polishLongDate(note.date()).size() + note.description().size();
        check(typeColour(note.eventType()).isValid(), "no colour for a type");
    }
    // Today on the first note's day, so the block has rows to render.
    if (store.count() > 0) {
        const QDate day(2004, store.item(0)->month(), store.item(0)->day());
        if (day.isValid())
            clock.set(QDateTime(day, QTime(12, 0)));
    }
    const QString block = store.renderBlock();
    check(block.isEmpty() || block.startsWith(QStringLiteral("<br><table")), "malformed block");
    check(shown >= 0, "texts of the notes");

    check(store.save(), "save failed");
    const std::vector<NoteRecord> kept = store.notes();
    TCalendar again(nullptr, path, clock);
    check(again.load().ok(), "a saved file does not load again");
    check(again.notes() == kept, "the saved notes differ from the loaded ones");
    return 0;
}
