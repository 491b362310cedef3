// Timings of the note store with 10,000 notes: loading and saving the notes file, sorting a store
// in reverse order and rendering the notes block with 100 notes on today.
#include "NotesFakes.h"
#include "base/SaveFile.h"
#include "core/notes/Calendar.h"
#include "core/notes/NotesFile.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace rz;

constexpr int NoteCount = 10000;
// The day the fake clock stands at, and 5 March is also the day and month of the first 100 sample
// notes.
const QDate Today(2005, 3, 5);

// Notes spread over the year (dates of next year, so none expires), 100 of them on today.
std::vector<NoteRecord> sampleNotes()
{
    std::vector<NoteRecord> notes;
    for (int i = 0; i < NoteCount; ++i) {
        // Days stop at 28, so every month has them: note 100 falls on 17 May (100 % 12 + 1 = 5,
        // 100 % 28 + 1 = 17). The spread never hits 5 March, which would need i % 4 to be 2 for
        // the month and 0 for the day, so exactly 100 notes share that date.
        const QDate date = i < 100 ? QDate(2006, 3, 5) : QDate(2006, i % 12 + 1, i % 28 + 1);
        notes.push_back(
            test::makeNote(std::uint8_t(i % NoteTypeCount), QStringLiteral("Notatka nr %1").arg(i), date,
                QStringLiteral("Zażółć gęślą jaźń\r\nopis notatki %1").arg(i)));
    }
    return notes;
}

struct Fixture
{
    // The body runs after the member initialisers, so path is already set here.
    Fixture() { saveFileAtomically(path, writeNoteRecords(sampleNotes())); }

    QTemporaryDir folder;
    QString path = folder.path() + QStringLiteral("/calendar.dat");
    test::FakeClock clock { QDateTime(Today, QTime(7, 0)) };
    test::RecordingNotesList list;
};

void loadedStore(benchmark::State &state, void (*body)(benchmark::State &, Fixture &, TCalendar &))
{
    Fixture f;
    TCalendar store(&f.list, f.path, f.clock);
    if (!store.load().ok() || store.count() != NoteCount) {
        state.SkipWithError("the sample notes file did not load");
        return;
    }
    body(state, f, store);
}

void BM_Load(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        TCalendar store(&f.list, f.path, f.clock);
        benchmark::DoNotOptimize(store.load());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    loadedStore(state, [](benchmark::State &s, Fixture &, TCalendar &store) {
        for (auto _ : s)
            benchmark::DoNotOptimize(store.save());
    });
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_LoadAndSave(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        TCalendar store(&f.list, f.path, f.clock);
        benchmark::DoNotOptimize(store.load());
        benchmark::DoNotOptimize(store.save());
    }
}
BENCHMARK(BM_LoadAndSave)->Unit(benchmark::kMillisecond);

void BM_SortReversed(benchmark::State &state)
{
    loadedStore(state, [](benchmark::State &s, Fixture &, TCalendar &store) {
        const std::vector<NoteRecord> sorted = store.notes();
        for (auto _ : s) {
            // Each sort leaves the store ordered, so it is refilled backwards before the next one,
            // with the clock paused to keep the copying out of the figure.
            s.PauseTiming();
            // Overwrites the notes in place from the first on, so the store must still hold as
            // many as the copy.
            std::copy(sorted.rbegin(), sorted.rend(), store.item(0));
            s.ResumeTiming();
            store.sort();
        }
    });
}
BENCHMARK(BM_SortReversed)->Unit(benchmark::kMillisecond);

void BM_RenderBlock(benchmark::State &state)
{
    loadedStore(state, [](benchmark::State &s, Fixture &, TCalendar &store) {
        for (auto _ : s)
            benchmark::DoNotOptimize(store.renderBlock());
    });
}
BENCHMARK(BM_RenderBlock)->Unit(benchmark::kMillisecond);

} // namespace

// The library's plain main: the repetitions and interleaving of runInterleaved do not apply here
// and have to be given as flags.
BENCHMARK_MAIN();
