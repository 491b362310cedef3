// rozbudzik-server: the content of the program's local content, served to the computers of a
// household, a school or an office.
#include "ServerOptions.h"
#include "server/http/HttpFront.h"
#include "server/site/SiteContent.h"

#include <QCoreApplication>
#include <QDate>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace rz::server;

namespace {

// Today's date, read from the time zone at most once a second: the C library's local time takes a
// process-wide lock, and asking it on every request made the front's threads wait for each other.
class Today final
{
public:
    QDate date() const
    {
        const qint64 now = std::time(nullptr);
        if (m_second.load() != now) {
            m_day.store(QDate::currentDate().toJulianDay());
            m_second.store(now);
        }
        return QDate::fromJulianDay(m_day.load());
    }

private:
    mutable std::atomic<qint64> m_second { -1 };
    mutable std::atomic<qint64> m_day { 0 };
};

// The one place where a request of the HTTP front becomes a request of the site.
HttpResponse answerSite(
    const SiteContent &site, const RootInfo &root, QDate today, const HttpRequest &request)
{
    HttpResponse response = site.respond(request.method, request.target, root, false, today);
    // The site's redirects name its own address, 127.0.0.1:PORT, which a client on another computer
    // or behind a reverse proxy cannot reach; the path alone takes it back to the server it asked.
    const QByteArray own = "http://" + root.address().toLatin1();
    for (auto &[name, value] : response.headers) {
        if (name.compare("Location", Qt::CaseInsensitive) == 0 && value.startsWith(own))
            value = '/' + value.mid(own.size());
    }
    return response;
}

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
        std::fputs(options.printAndExit.toUtf8().constData(), stdout);
        return 0;
    }

    const SiteContent site;
    RootInfo root;
    const Today today;
    HttpFront front([&site, &root, &today](const HttpRequest &request) {
        return answerSite(site, root, today.date(), request);
    });
    HttpFrontOptions frontOptions;
    frontOptions.address = options.address;
    frontOptions.port = options.port;
    frontOptions.allowedHosts = options.hosts;
    frontOptions.connectionLimit = 4096;
    // Clients on other computers are held to a share each; behind a proxy on this computer they all
    // come from the loopback address, which is not counted.
    frontOptions.perAddressLimit = 256;
    // The root's port is set before the first request can come: requests wait in the listening
    // socket until then. Not so for port 0, where the port is known only once bound.
    root.port = options.port;
    QString error;
    if (!front.listen(frontOptions, &error)) {
        std::fprintf(stderr, "rozbudzik-server: %s\n", qPrintable(error));
        return 1;
    }
    root.port = front.port();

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
