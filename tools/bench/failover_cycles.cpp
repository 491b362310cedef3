// Memory over many fail-over cycles: the page loading with the real engine against three roots that
// refuse every connection, the retry pauses cut to 1 ms. Prints the memory curve of the process
// tree (PSS, RSS and private memory, Private_Clean + Private_Dirty) after a warm-up and then every
// EVERY cycles, and the growth of each half of the run, so one sees whether memory levels off.
// Usage: failover-cycles [CYCLES (default 20000)] [EVERY (default 500)]
#include "ProcessTreeMemory.h"
#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "core/content/QtOneShotTimer.h"
#include "core/platform/MachineFacts.h"
#include "gui/web/WebEngineWebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {

// The retry timer with every pause cut to 1 ms: the benchmark's only change to the program.
class ShortTimer final : public rz::OneShotTimer
{
public:
    ShortTimer()
    {
        m_timer.setCallback([this] { fire(); });
    }
    void start(int) override { m_timer.start(1); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    rz::QtOneShotTimer m_timer;
};

class Facts final : public rz::MachineFacts
{
public:
    QByteArray productId() const override { return "bench"; }
    QString hostName() const override { return QStringLiteral("bench"); }
    qint64 systemVolumeSize() const override { return 1; }
    QString userName() const override { return QStringLiteral("bench"); }
    int versionMajor() const override { return 6; }
    int versionMinor() const override { return 1; }
};

QString refusingRoot()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1/").arg(port);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::printf("usage: failover-cycles [CYCLES]\n"
                    "Loads pages with the real engine from three roots that refuse every connection,\n"
                    "CYCLES times (default 1000) with the retry pauses cut to 1 ms, and prints the\n"
                    "process tree's memory (PSS) after a warm-up and after the last cycle.\n");
        return 0;
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int every = std::max(1, argc > 2 ? QByteArray(argv[2]).toInt() : 500);
    const int warmUp = 20;

    rz::AppState state;
    state.serverList = QStringList { refusingRoot(), refusingRoot(), refusingRoot() };
    Facts facts;
    QWidget window;
    window.resize(490, 301);
    rz::WebEngineWebView view(&window);
    view.widget()->resize(490, 301);
    window.show();
    ShortTimer retry;
    rz::QtOneShotTimer loadTimer;
    rz::PageLoader loader(state, facts, view, retry, loadTimer);
    // One text of the connection-error panel per retry.
    int texts = 0;
    QObject::connect(&loader, &rz::PageLoader::connServerTextChanged, [&] { ++texts; });

    struct Point
    {
        int cycles;
        double seconds;
        rz::bench::TreeMemory memory;
    };
    QList<Point> curve;
    QList<rz::bench::ProcessMemory> firstProcesses;
    QElapsedTimer clock;
    std::printf("%8s %8s %9s %9s %9s  (MiB, process tree)\n", "cycles", "seconds", "PSS", "RSS", "private");
    const auto sample = [&](int done) {
        const auto memory = rz::bench::processTreeMemory(QCoreApplication::applicationPid());
        curve.append({ done, clock.elapsed() / 1000.0, memory });
        std::printf("%8d %8.1f %9.1f %9.1f %9.1f\n", done, curve.last().seconds, memory.pssKiB / 1024.0,
            memory.rssKiB / 1024.0, memory.privateKiB / 1024.0);
        std::fflush(stdout);
    };
    QObject::connect(&view, &rz::WebView::beforeNavigate, [&] {
        const int done = texts - warmUp;
        if (done == 0 && !clock.isValid()) {
            clock.start();
            firstProcesses = rz::bench::processTreeMemoryByProcess(QCoreApplication::applicationPid());
            sample(0);
        } else if (done > 0 && done % every == 0 && curve.last().cycles != done) {
            sample(done);
        }
        if (done >= cycles)
            QCoreApplication::quit();
    });
    loader.pressPageButton(rz::PageButton::Humour);
    app.exec();
    if (curve.size() < 3)
        return 1;
    std::printf("%d fail-over cycles against refusing roots in %.1f s (%.2f ms each)\n", cycles,
        clock.elapsed() / 1000.0, double(clock.elapsed()) / cycles);
    // Growth in the first and the second half of the run: a curve that levels off grows in the first.
    const Point &first = curve.first(), &middle = curve.at(curve.size() / 2), &last = curve.last();
    const auto growth = [](const Point &a, const Point &b, qint64 rz::bench::TreeMemory::*field) {
        return ((b.memory.*field) - (a.memory.*field)) / 1024.0;
    };
    std::printf("growth from cycle %d to %d: PSS %+.1f, RSS %+.1f, private %+.1f MiB\n", first.cycles,
        middle.cycles, growth(first, middle, &rz::bench::TreeMemory::pssKiB),
        growth(first, middle, &rz::bench::TreeMemory::rssKiB),
        growth(first, middle, &rz::bench::TreeMemory::privateKiB));
    std::printf("growth from cycle %d to %d: PSS %+.1f, RSS %+.1f, private %+.1f MiB\n", middle.cycles,
        last.cycles, growth(middle, last, &rz::bench::TreeMemory::pssKiB),
        growth(middle, last, &rz::bench::TreeMemory::rssKiB),
        growth(middle, last, &rz::bench::TreeMemory::privateKiB));
    // Where the growth is: each process of the tree at the first sample and at the end.
    std::printf("by process, private memory at cycle 0 and at the end (MiB):\n");
    for (const rz::bench::ProcessMemory &now :
        rz::bench::processTreeMemoryByProcess(QCoreApplication::applicationPid())) {
        const auto before = std::find_if(firstProcesses.begin(), firstProcesses.end(),
            [&](const rz::bench::ProcessMemory &p) { return p.pid == now.pid; });
        if (before == firstProcesses.end())
            std::printf("  %7lld %-16s    (new) %7.1f\n", now.pid, qPrintable(now.kind),
                now.memory.privateKiB / 1024.0);
        else
            std::printf("  %-16s %7.1f %7.1f (%+.1f)\n", qPrintable(now.kind),
                before->memory.privateKiB / 1024.0, now.memory.privateKiB / 1024.0,
                (now.memory.privateKiB - before->memory.privateKiB) / 1024.0);
    }
    return 0;
}
