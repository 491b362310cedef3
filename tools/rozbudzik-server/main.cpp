// rozbudzik-server: the content of the program's local content, served to the computers of a
// household, a school or an office.
#include "ServerOptions.h"
#include "base/StreamOutput.h"
#include "server/feeds/NewsSourceList.h"
#include "server/http/HttpFront.h"
#include "server/service/ContentService.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace rz::server;

namespace {

// SIGTERM and SIGINT end the event loop, so the front stops in its destructor. They are blocked in
// every thread (the front's threads inherit the mask) and read from a signalfd.
int blockStopSignals()
{
    sigset_t stopSet;
    sigemptyset(&stopSet);
    sigaddset(&stopSet, SIGTERM);
    sigaddset(&stopSet, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSet, nullptr);
    return ::signalfd(-1, &stopSet, SFD_CLOEXEC | SFD_NONBLOCK);
}

} // namespace

int main(int argc, char **argv)
{
    const int stopSignals = blockStopSignals();
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rozbudzik-server"));

    const ServerOptions options = ServerOptions::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "rozbudzik-server: %s (zob. --help)\n", qPrintable(options.error));
        return 2;
    }
    if (!options.printAndExit.isEmpty()) {
        return rz::writeAndFlush(stdout, options.printAndExit.toUtf8()) ? 0 : 1;
    }

    ContentServiceOptions serviceOptions;
    serviceOptions.userFeeds = options.feedsFile;
    serviceOptions.defaultFeeds = defaultNewsListPath();
    serviceOptions.humourFiles = options.humourFiles;
    serviceOptions.cacheFolder = options.cacheFolder;
    const ContentService service(serviceOptions);
    if (const QString problem = service.sourcesProblem(); !problem.isEmpty())
        std::fprintf(stderr, "rozbudzik-server: %s\n", qPrintable(problem));
    service.prepare();

    HttpFrontOptions frontOptions;
    frontOptions.address = options.address;
    frontOptions.port = options.port;
    frontOptions.allowedHosts = options.hosts;
    frontOptions.connectionLimit = 4096;
    // Clients on other computers are held to a share each; behind a proxy on this computer they all
    // come from the loopback address, which is not counted.
    frontOptions.perAddressLimit = 256;
    // Declared after the service, so it stops first: its threads ask the service.
    HttpFront front([&service](const HttpRequest &request) { return service.answer(request); });
    QString error;
    if (!front.listen(frontOptions, &error)) {
        std::fprintf(stderr, "rozbudzik-server: %s\n", qPrintable(error));
        return 1;
    }

    QSocketNotifier stopNotifier(stopSignals, QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, [stopSignals] {
        signalfd_siginfo info;
        while (::read(stopSignals, &info, sizeof info) == sizeof info) { }
        QCoreApplication::quit();
    });

    const QString shown = options.address.contains(':')
        ? QStringLiteral("[%1]").arg(QString::fromLatin1(options.address))
        : QString::fromLatin1(options.address);
    std::printf("rozbudzik-server: nasłuchuje na http://%s:%u/\n", qPrintable(shown), unsigned(front.port()));
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    std::printf("rozbudzik-server: zatrzymany\n");
    return code;
}
