// Time from process start to the delivered page, and the memory of the process tree with the page
// shown: rozbudzik beside a bare QWebEngineView loading the same page from the same demo server,
// the two run in turns (rozbudzik first in even runs, the bare view first in odd ones). Each program
// runs in a PID namespace of its own (see BenchPrograms.h). Memory is PSS, RSS and private memory
// (Private_Clean + Private_Dirty) summed over the process tree; PSS and private memory move with
// other WebEngine programs on the machine (their library pages count as shared), RSS does not.
// Usage: startup-memory CONTENT-SERVER ROZBUDZIK BARE-WEBVIEW [RUNS]
#include "BenchPrograms.h"
#include "ProcessTreeMemory.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

struct Sample
{
    double ms = -1;
    rz::bench::TreeMemory memory;
};

// Starts the program, waits for the line that says the page is ready, lets it settle and measures.
Sample measure(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    rz::bench::NamespacedProgram process;
    process.start(program, arguments, env);
    Sample sample;
    sample.ms = process.waitForPageReady(30000);
    if (sample.ms >= 0) {
        QThread::msleep(1500);
        sample.memory = rz::bench::processTreeMemory(process.pid());
    }
    process.stop();
    return sample;
}

void printSpread(const char *what, const QList<double> &values, const char *unit)
{
    const rz::bench::Spread s = rz::bench::spreadOf(values);
    std::printf("  %-10s median %8.2f, middle half %8.2f-%-8.2f min-max %8.2f-%-8.2f %s\n", what, s.median,
        s.lowQuartile, s.highQuartile, s.min, s.max, unit);
}

// Both sides and their ratio run by run.
void report(const char *title, const QList<double> &program, const QList<double> &bare, const char *unit)
{
    QList<double> ratio;
    for (qsizetype i = 0; i < program.size(); ++i)
        ratio << program[i] / bare[i];
    std::printf("%s:\n", title);
    printSpread("rozbudzik", program, unit);
    printSpread("bare", bare, unit);
    printSpread("ratio", ratio, "(rozbudzik/bare, per run)");
}

double mib(qint64 kib)
{
    return double(kib) / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    constexpr char usage[] = "usage: startup-memory CONTENT-SERVER ROZBUDZIK BARE-WEBVIEW [RUNS]\n";
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::printf("%sStarts the program and a bare QWebEngineView RUNS times each (default 7), in\n"
                    "turn, against the demo content server, and prints the median time to the shown\n"
                    "page and the median memory (PSS) of each process tree.\n",
            usage);
        return 0;
    }
    if (args.size() < 4) {
        std::fputs(usage, stderr);
        return 2;
    }
    const int runs = args.value(4, QStringLiteral("7")).toInt();

    rz::bench::DemoServer server;
    if (!server.start(args[1])) {
        std::fprintf(stderr, "the content server did not start\n");
        return 1;
    }
    rz::bench::BenchHome home(server.root());
    const QProcessEnvironment &env = home.environment();

    QList<double> programMs, bareMs, programPss, barePss, programRss, bareRss, programPrivate, barePrivate;
    for (int i = 0; i < runs; ++i) {
        Sample p, b;
        if (i % 2 == 0) {
            p = measure(args[2], {}, env);
            b = measure(args[3], { server.firstPageUrl() }, env);
        } else {
            b = measure(args[3], { server.firstPageUrl() }, env);
            p = measure(args[2], {}, env);
        }
        if (p.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "run %d: no page (program %.0f ms, bare %.0f ms)\n", i, p.ms, b.ms);
            continue;
        }
        programMs << p.ms;
        bareMs << b.ms;
        programPss << mib(p.memory.pssKiB);
        barePss << mib(b.memory.pssKiB);
        programRss << mib(p.memory.rssKiB);
        bareRss << mib(b.memory.rssKiB);
        programPrivate << mib(p.memory.privateKiB);
        barePrivate << mib(b.memory.privateKiB);
        std::printf(
            "run %d (%s first): rozbudzik %.0f ms, %d processes, PSS %.1f, RSS %.1f, private %.1f MiB; "
            "bare %.0f ms, %d processes, PSS %.1f, RSS %.1f, private %.1f MiB\n",
            i, i % 2 == 0 ? "rozbudzik" : "bare", p.ms, p.memory.processes, programPss.last(),
            programRss.last(), programPrivate.last(), b.ms, b.memory.processes, barePss.last(),
            bareRss.last(), barePrivate.last());
        std::fflush(stdout);
    }
    if (programMs.isEmpty())
        return 1;
    std::printf("platform %s, %d runs in turns\n",
        qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))),
        int(programMs.size()));
    report("start to page ready", programMs, bareMs, "ms");
    report("PSS of the process tree with the page shown", programPss, barePss, "MiB");
    report("RSS of the process tree", programRss, bareRss, "MiB");
    report("private memory of the process tree (Private_Clean + Private_Dirty)", programPrivate, barePrivate,
        "MiB");
    return 0;
}
