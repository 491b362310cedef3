// Feeds arbitrary bytes to the iCalendar import, exports what it added and imports that export
// again: the program's own file must read back as the notes it came from, adding nothing.
#include "NotesFakes.h"
#include "core/notes/Calendar.h"
#include "core/notes/ICalendar.h"
#include "core/notes/NotesFile.h"

#include <QTimeZone>
#include <cstdio>
#include <cstdlib>

namespace {

// Takes one input through three imports and compares the counts after each. The input goes into an
// empty store, the store's export goes back into the same store, where each note must be found as
// already present, and then into a second empty store, where each must be added. A refused input
// ends the run early, and the first failed check aborts the process.
void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "iCalendar fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace rz;
    test::FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0), QTimeZone("Europe/Warsaw")));
    // The store is neither loaded nor saved here, so the path needs no file behind it.
    TCalendar store(nullptr, QStringLiteral("/nonexistent/calendar.dat"), clock);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    const ICalendarImport first = importICalendar(store, input, clock);
    check(first.ok || (store.count() == 0 && first.added == 0 && first.skipped() == 0),
        "a refused text changed something");
    check(store.count() == first.added && store.count() <= MaxNoteRecords, "added notes miscounted");
    if (!first.ok)
        return 0;
    for (const NoteRecord &note : store.notes())
        check(note.date().isValid() && note.hasSignature(), "a note without a date or signature");

    const ICalendarExport exported = exportICalendar(store, clock);
    check(exported.exported == store.count() && exported.skipped == 0, "imported notes not exported");
    // Copied before the second import, so that a changed note shows up even when the count stays
    // the same.
    const std::vector<NoteRecord> before = store.notes();
    const ICalendarImport again = importICalendar(store, exported.text, clock);
    check(again.ok, "the own export does not read");
    check(again.added == 0 && store.notes() == before, "the own export adds notes");
    check(again.alreadyPresent == exported.exported, "the own export reads as other notes");

    // Importing into the full store only shows that notes are recognised; an empty one shows that
    // the export alone is enough to recreate them all.
    TCalendar fresh(nullptr, store.path(), clock);
    const ICalendarImport copy = importICalendar(fresh, exported.text, clock);
    check(copy.added == exported.exported, "the own export loses notes");
    return 0;
}
