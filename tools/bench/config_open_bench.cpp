// The main window's configuration with 65,536 notes (the most the notes file holds): the
// user-interface thread's time to open it the first time (its pages are made and filled), to open
// it again (its pages are filled afresh), to press OK (the notes and the settings are saved) and
// to press Cancel, each up to the window painted; with --memory, the process's memory before and
// after each of these steps over a few rounds. The window runs on a scripted view in a temporary
// home.
//   build/bin/config_open_bench [--benchmark_filter=...]
//   build/bin/config_open_bench --memory
#include "BenchmarkDefaults.h"
#include "FakeServices.h"
#include "FullNotes.h"
#include "ScriptedWebView.h"
#include "UsualStart.h"
#include "base/SaveFile.h"
#include "core/app/AppState.h"
#include "core/notes/NotesFile.h"
#include "gui/window/Main.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using namespace rz;

// The program's state on its usual start: past its first day, on three servers, with the full
// notes file in its data folder.
struct Program
{
    Program()
    {
        test::setUsualStart(state);
        saveFileAtomically(
            notesFilePath(state.paths.ensureProgramFolder()), writeNoteRecords(bench::fullNotes()));
    }

    // The window made, its first page delivered and the window shown, as the user finds it.
    void createWindow()
    {
        window = std::make_unique<TfrmMain>(
            state, platform.services, boxes, test::scriptedViewOptions(view, true));
        QCoreApplication::processEvents();
        view->deliver(QStringLiteral("<html><body>humor<!--QX_OK--></body></html>"));
        window->trayIconClick();
        paint();
    }
    void destroyWindow()
    {
        window.reset();
        view = nullptr;
        QCoreApplication::processEvents();
    }

    void paint()
    {
        QCoreApplication::processEvents();
        window->repaint();
    }
    void open()
    {
        window->btConfigClick();
        paint();
    }
    void pressOk()
    {
        window->btCfgOKClick();
        paint();
    }
    void cancel()
    {
        window->btCfgCancelClick();
        paint();
    }

    AppState state;
    test::FakePlatform platform;
    test::FakeMessageBoxes boxes;
    std::unique_ptr<TfrmMain> window;
    test::ScriptedWebView *view = nullptr;
};

// A fixed count keeps the run short: the untimed part of each step (opening the configuration
// before OK) would otherwise be repeated until the timed parts add up to half a second.
constexpr int StepsPerRepetition = 20;

// Made by main() once the application and the temporary home are there.
Program *theProgram = nullptr;

void BM_FirstOpen(benchmark::State &state)
{
    Program &p = *theProgram;
    for (auto _ : state) {
        state.PauseTiming();
        p.createWindow();
        state.ResumeTiming();
        p.open();
        state.PauseTiming();
        p.destroyWindow();
        state.ResumeTiming();
    }
}

// Times step on a window whose configuration has been open once, with before run untimed ahead
// of each step.
void onWindow(benchmark::State &state, void (Program::*before)(), void (Program::*step)())
{
    Program &p = *theProgram;
    p.createWindow();
    p.open();
    p.cancel();
    for (auto _ : state) {
        state.PauseTiming();
        (p.*before)();
        state.ResumeTiming();
        (p.*step)();
    }
    p.destroyWindow();
}

int memoryRounds()
{
    Program &p = *theProgram;
    bench::printMemory("before the window");
    bench::measured("window made and shown", [&] { p.createWindow(); });
    for (int round = 1; round <= 5; ++round) {
        std::printf("round %d\n", round);
        bench::measured("after open", [&] { p.open(); });
        bench::measured("after OK", [&] { p.pressOk(); });
        bench::measured("after open", [&] { p.open(); });
        bench::measured("after Cancel", [&] { p.cancel(); });
    }
    bench::measured("window gone", [&] { p.destroyWindow(); });
    return 0;
}

void setTemporaryHome(const QString &root)
{
    qputenv("HOME", root.toLocal8Bit());
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        qputenv(name, (root + QLatin1Char('/') + QLatin1String(name)).toLocal8Bit());
}

} // namespace

int main(int argc, char **argv)
{
    rz::bench::withSpread(benchmark::RegisterBenchmark("FirstOpen", BM_FirstOpen))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    rz::bench::withSpread(
        benchmark::RegisterBenchmark("LaterOpen", onWindow, &Program::cancel, &Program::open))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(StepsPerRepetition);
    rz::bench::withSpread(
        benchmark::RegisterBenchmark("PressOk", onWindow, &Program::open, &Program::pressOk))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(StepsPerRepetition);
    rz::bench::withSpread(benchmark::RegisterBenchmark("Cancel", onWindow, &Program::open, &Program::cancel))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(StepsPerRepetition);
    // The help needs no application and no notes file.
    if (rz::bench::hasFlag(argc, argv, "--help"))
        return rz::bench::runInterleaved(argc, argv, 10);
    const bool memory = rz::bench::hasFlag(argc, argv, "--memory");
    QTemporaryDir home;
    setTemporaryHome(home.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Program program;
    theProgram = &program;
    return memory ? memoryRounds() : rz::bench::runInterleaved(argc, argv, 10);
}
