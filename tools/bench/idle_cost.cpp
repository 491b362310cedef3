// What the program costs while it sits idle with its page delivered: CPU time per minute (from
// /proc/TID/schedstat) and wake-ups per second (voluntary context switches from /proc/TID/status),
// summed over every thread of every process of the tree, over SECONDS once the page has been ready
// for 15 s. Modes:
// "shown" rozbudzik with its window shown, "hidden" rozbudzik with its window hidden in the tray
// (needs a tray host: without one the window shows itself), "bare" a bare QWebEngineView showing
// the same page. The modes run in turns, their order rotated each round; each program in a PID
// namespace of its own (BenchPrograms.h). Each run names the busiest threads of the tree ("main/"
// the program's own process, else the WebEngine process type), so a timer left running shows up.
// Usage: idle-cost CONTENT-SERVER ROZBUDZIK BARE-WEBVIEW [ROUNDS (3)] [SECONDS (60)] [MODES (shown,bare)]
#include "BenchPrograms.h"
#include "ProcessTreeMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstdio>

namespace {

struct ThreadCounts
{
    QString name;
    qint64 cpuNs = 0;
    qint64 voluntary = 0;
    qint64 involuntary = 0;
};

// Every thread of every process of the tree, keyed by thread id; named "process kind/thread name".
QHash<qint64, ThreadCounts> threadsOf(qint64 pid)
{
    QHash<qint64, ThreadCounts> out;
    for (const rz::bench::ProcessMemory &process : rz::bench::processTreeMemoryByProcess(pid)) {
        const QString dir = QStringLiteral("/proc/%1/task").arg(process.pid);
        for (const QString &tid : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            ThreadCounts t;
            QFile comm(dir + u'/' + tid + QStringLiteral("/comm"));
            QFile schedstat(dir + u'/' + tid + QStringLiteral("/schedstat"));
            QFile status(dir + u'/' + tid + QStringLiteral("/status"));
            if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly)
                || !status.open(QIODevice::ReadOnly))
                continue;
            t.name = (process.pid == pid ? QStringLiteral("main") : process.kind) + u'/'
                + QString::fromLocal8Bit(comm.readAll().trimmed());
            // Time on the processor in nanoseconds (utime and stime in /proc/PID/stat count in
            // 10 ms ticks, too coarse for an idle program).
            t.cpuNs = schedstat.readAll().split(' ').value(0).toLongLong();
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    t.voluntary = line.mid(24).trimmed().toLongLong();
                else if (line.startsWith("nonvoluntary_ctxt_switches:"))
                    t.involuntary = line.mid(27).trimmed().toLongLong();
            }
            out.insert(tid.toLongLong(), t);
        }
    }
    return out;
}

struct Run
{
    double cpuMsPerMinute = -1;
    double wakeupsPerSecond = 0;
    double involuntaryPerSecond = 0;
    QString busiest;
};

Run measure(
    const QString &program, const QStringList &arguments, const rz::bench::BenchHome &home, int seconds)
{
    rz::bench::NamespacedProgram process;
    process.start(program, arguments, home.environment());
    Run run;
    if (process.waitForPageReady(30000) < 0)
        return run;
    // The engine has one-off work in its first seconds: about 6 s after the start its network
    // service and, with a page shown, its compositors wake some 30 times together, and a few
    // times more near 10 s. Which side's measurement caught that depended on how early its page
    // was ready, so the measurement starts well after it.
    process.idle(15000);
    const qint64 pid = process.pid();
    const auto before = threadsOf(pid);
    process.idle(seconds * 1000);
    const auto after = threadsOf(pid);
    process.stop();

    qint64 cpuNs = 0, voluntary = 0, involuntary = 0;
    QList<std::pair<qint64, QString>> threads;
    for (auto it = after.begin(); it != after.end(); ++it) {
        const ThreadCounts start = before.value(it.key());
        cpuNs += it->cpuNs - start.cpuNs;
        voluntary += it->voluntary - start.voluntary;
        involuntary += it->involuntary - start.involuntary;
        threads.append({ it->voluntary - start.voluntary, it->name });
    }
    run.cpuMsPerMinute = double(cpuNs) / 1e6 * 60 / seconds;
    run.wakeupsPerSecond = double(voluntary) / seconds;
    run.involuntaryPerSecond = double(involuntary) / seconds;
    std::sort(threads.begin(), threads.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < std::min<qsizetype>(5, threads.size()); ++i)
        run.busiest += QStringLiteral("%1 %2/s, ")
                           .arg(threads[i].second)
                           .arg(double(threads[i].first) / seconds, 0, 'f', 2);
    run.busiest.chop(2);
    return run;
}

void printSpread(const QString &what, const QList<double> &values, const char *unit)
{
    const rz::bench::Spread s = rz::bench::spreadOf(values);
    std::printf(
        "  %-22s median %8.2f, min-max %8.2f-%-8.2f %s\n", qPrintable(what), s.median, s.min, s.max, unit);
}

} // namespace

int main(int argc, char **argv)
{
    constexpr const char *Usage
        = "usage: idle-cost CONTENT-SERVER ROZBUDZIK BARE-WEBVIEW [ROUNDS] [SECONDS] [MODES]\n"
          "CPU time per minute and wake-ups per second of the idle program with its page shown (modes\n"
          "shown, hidden, bare; default shown,bare), beside a bare QWebEngineView, in turns.\n";
    // Before the application object: --help writes nothing anywhere.
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const int rounds = args.value(4, QStringLiteral("3")).toInt();
    const int seconds = std::max(1, args.value(5, QStringLiteral("60")).toInt());
    const QStringList modes = args.value(6, QStringLiteral("shown,bare")).split(u',');

    rz::bench::DemoServer server;
    if (!server.start(args[1])) {
        std::fprintf(stderr, "the content server did not start\n");
        return 1;
    }
    rz::bench::BenchHome home(server.root());
    std::printf("platform %s, %d s per run, %d rounds\n",
        qPrintable(home.environment().value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))),
        seconds, rounds);

    QHash<QString, QList<double>> cpu, wakeups;
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < modes.size(); ++i) {
            const QString mode = modes[(i + round) % modes.size()];
            Run run;
            if (mode == QStringLiteral("bare")) {
                run = measure(args[3], { server.firstPageUrl() }, home, seconds);
            } else if (mode == QStringLiteral("shown") || mode == QStringLiteral("hidden")) {
                home.writeSettings(mode == QStringLiteral("shown"));
                run = measure(args[2], {}, home, seconds);
            } else {
                std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
                return 2;
            }
            if (run.cpuMsPerMinute < 0) {
                std::fprintf(stderr, "round %d, %s: no page\n", round, qPrintable(mode));
                continue;
            }
            cpu[mode] << run.cpuMsPerMinute;
            wakeups[mode] << run.wakeupsPerSecond;
            std::printf(
                "round %d, %-6s: CPU %7.1f ms per minute, %6.2f wake-ups/s, %5.2f preemptions/s%s%s\n", round,
                qPrintable(mode), run.cpuMsPerMinute, run.wakeupsPerSecond, run.involuntaryPerSecond,
                run.busiest.isEmpty() ? "" : "; busiest threads: ", qPrintable(run.busiest));
            std::fflush(stdout);
        }
    }
    for (const QString &mode : modes) {
        std::printf("%s:\n", qPrintable(mode));
        printSpread(QStringLiteral("CPU"), cpu.value(mode), "ms per minute");
        printSpread(QStringLiteral("wake-ups"), wakeups.value(mode), "per second");
    }
    return 0;
}
