// The notes page with 65,536 notes (the most the notes file holds): the user-interface thread's
// CPU time to open the page (it looks at the file on disk and paints the list), to press OK (the
// store saves and the list follows it) and to refill the open page (as adding or deleting does);
// with --memory, the process's memory before the page is filled, after opening, after OK and after
// closing, over a few rounds.
//   build/bin/notes_page_bench [--benchmark_filter=...]
//   build/bin/notes_page_bench --memory
#include "BenchmarkDefaults.h"
#include "FullNotes.h"
#include "NotesFakes.h"
#include "base/SaveFile.h"
#include "core/notes/Calendar.h"
#include "core/notes/NotesFile.h"
#include "gui/config/NotesPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace rz;

// The configuration's place for the page: a shown window with the page hidden until it opens.
struct Fixture
{
    Fixture()
    {
        saveFileAtomically(path, writeNoteRecords(bench::fullNotes()));
        page = new NotesPage(clock, &window);
        store = std::make_unique<TCalendar>(page, path, clock);
        store->load();
        page->setCalendar(store.get());
        page->hide();
        window.resize(NotesPage::PageSize);
        window.show();
        QCoreApplication::processEvents();
    }
    ~Fixture() { page->setCalendar(nullptr); }

    QAbstractItemView *list() const
    {
        return page->findChild<QAbstractItemView *>(QStringLiteral("lbEvents"));
    }
    void open()
    {
        page->show();
        QCoreApplication::processEvents();
        list()->viewport()->repaint();
    }
    void pressOk()
    {
        store->save();
        QCoreApplication::processEvents();
        list()->viewport()->repaint();
    }
    void close()
    {
        page->hide();
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    QString path = folder.path() + QStringLiteral("/calendar.dat");
    test::FakeClock clock { QDateTime(QDate(2005, 3, 5), QTime(7, 0)) };
    QWidget window;
    NotesPage *page = nullptr;
    std::unique_ptr<TCalendar> store;
};

// Made by main() once the application is there, and gone before it goes.
Fixture *theFixture = nullptr;

Fixture &fixture()
{
    return *theFixture;
}

void BM_OpenNotesPage(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.open();
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

void BM_PressOk(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.open();
        state.ResumeTiming();
        f.pressOk();
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

// What adding or deleting a note costs besides the store's own work: the store refills the open
// page, which is painted.
void BM_RefillOpenPage(benchmark::State &state)
{
    Fixture &f = fixture();
    f.open();
    for (auto _ : state) {
        f.store->refreshList();
        QCoreApplication::processEvents();
        f.list()->viewport()->repaint();
    }
    f.close();
}

using bench::measured;
using bench::printMemory;

int memoryRounds()
{
    Fixture &f = fixture();
    printMemory("filled, page closed");
    for (int round = 1; round <= 5; ++round) {
        std::printf("round %d\n", round);
        measured("after open", [&] { f.open(); });
        measured("after OK", [&] { f.pressOk(); });
        measured("after close", [&] { f.close(); });
    }
    std::printf("the parts of OK, page open\n");
    f.open();
    measured("after refreshList", [&] { f.store->refreshList(); });
    measured("after paint", [&] {
        QCoreApplication::processEvents();
        f.list()->viewport()->repaint();
    });
    measured("after save", [&] { f.store->save(); });
    measured("after paint", [&] {
        QCoreApplication::processEvents();
        f.list()->viewport()->repaint();
    });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    rz::bench::withSpread(benchmark::RegisterBenchmark("OpenNotesPage", BM_OpenNotesPage))
        ->Unit(benchmark::kMillisecond);
    rz::bench::withSpread(benchmark::RegisterBenchmark("PressOk", BM_PressOk))->Unit(benchmark::kMillisecond);
    rz::bench::withSpread(benchmark::RegisterBenchmark("RefillOpenPage", BM_RefillOpenPage))
        ->Unit(benchmark::kMillisecond);
    // The help needs no application (which would make the runtime folder) and no notes file.
    if (rz::bench::hasFlag(argc, argv, "--help"))
        return rz::bench::runInterleaved(argc, argv, 10);
    const bool memory = rz::bench::hasFlag(argc, argv, "--memory");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printMemory("before the store");
    Fixture f;
    theFixture = &f;
    return memory ? memoryRounds() : rz::bench::runInterleaved(argc, argv, 10);
}
