// Baseline for the start and memory benchmark: a bare QWebEngineView that loads one address and
// says so on standard error when the load has finished. Usage: bare-webview URL
#include <QApplication>
#include <QWebEngineView>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::printf("usage: bare-webview URL\n"
                    "Shows URL in a bare QWebEngineView and prints \"bare: page ready 1\" on standard\n"
                    "error when the load has finished (0 when it failed).\n");
        return 0;
    }
    // The benchmarks run it as the first process of a PID namespace, which takes no signal it does
    // not handle: without this, stopping it would wait for their SIGKILL fallback.
    std::signal(SIGTERM, [](int) { ::_exit(0); });
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [](bool ok) {
        std::fprintf(stderr, "bare: page ready %d\n", int(ok));
        std::fflush(stderr);
    });
    view.resize(490, 301);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
