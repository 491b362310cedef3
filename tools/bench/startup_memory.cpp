// Time from process start to the delivered page, and the memory of the process tree with the page
// shown: rozbudzik beside a bare QWebEngineView loading the same page from the same demo server.
// Usage: startup-memory CONTENT-SERVER ROZBUDZIK BARE-WEBVIEW [RUNS]
#include "ProcessTreeMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

struct Sample
{
    double ms = -1;
    qint64 pssKiB = 0;
};

// Starts the program, waits for the line that says the page is ready, lets it settle and measures.
Sample measure(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    Sample sample;
    QByteArray seen;
    while (clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        seen += process.readAllStandardError();
        if (seen.contains("page ready")) {
            sample.ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (sample.ms >= 0) {
        QThread::msleep(1500);
        sample.pssKiB = rz::bench::processTreePssKiB(process.processId());
    }
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
    return sample;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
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

    QProcess server;
    server.start(
        args[1], { QStringLiteral("--root"), QStringLiteral("0"), QStringLiteral("--exit-with-parent") });
    QString root;
    QByteArray out;
    while (server.waitForReadyRead(5000)) {
        out += server.readAllStandardOutput();
        if (out.contains("ready\n"))
            break;
    }
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("root "))
            root = QString::fromLatin1(line.split(' ').value(2));
    }
    if (root.isEmpty()) {
        std::fprintf(stderr, "the content server did not start\n");
        return 1;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")))
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), root);
    // The program says "page ready" through its page-loading log category.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("rozbudzik.page.info=true"));
    // The page the program asks for first, with a query of the same length.
    const QString pageUrl = QStringLiteral("http://") + root
        + QStringLiteral("?p=humour&version=30&giud=00000000000000000000000000000000&style=&ni=1&ft=1");

    QList<double> programMs, bareMs, programPss, barePss;
    for (int i = 0; i < runs; ++i) {
        const Sample p = measure(args[2], {}, env);
        const Sample b = measure(args[3], { pageUrl }, env);
        if (p.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "run %d: no page (program %.0f ms, bare %.0f ms)\n", i, p.ms, b.ms);
            continue;
        }
        programMs << p.ms;
        bareMs << b.ms;
        programPss << double(p.pssKiB);
        barePss << double(b.pssKiB);
        std::printf(
            "run %d: rozbudzik %.0f ms %lld KiB, bare %.0f ms %lld KiB\n", i, p.ms, p.pssKiB, b.ms, b.pssKiB);
        std::fflush(stdout);
    }
    const double pm = median(programMs), bm = median(bareMs), pp = median(programPss), bp = median(barePss);
    std::printf("platform %s, %d runs, medians:\n",
        qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"))),
        int(programMs.size()));
    std::printf(
        "start to page ready: rozbudzik %.0f ms, bare %.0f ms, ratio %.2f\n", pm, bm, bm > 0 ? pm / bm : 0);
    std::printf("PSS with the page shown: rozbudzik %.1f MiB, bare %.1f MiB, ratio %.2f\n", pp / 1024,
        bp / 1024, bp > 0 ? pp / bp : 0);
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
