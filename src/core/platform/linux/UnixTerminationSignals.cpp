#include "core/platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rz {

namespace {

constexpr int Watched[] = { SIGTERM, SIGINT, SIGHUP };

// The writing end of the pipe from the handler to the event loop.
int g_signalWriter = -1;

extern "C" void onTerminationSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Async-signal-safe; a full pipe only means a request is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(g_signalWriter, &number, 1);
    // The first request ends the program in order; should that hang, a second one ends it at once.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    for (const int watched : Watched)
        ::sigaction(watched, &fallback, nullptr);
    errno = saved;
}

// The handler writes the signal's number into a socket pair; the event loop reads it.
class UnixTerminationSignals final : public TerminationSignals
{
public:
    UnixTerminationSignals(int reader, int writer)
        : m_reader(reader)
        , m_writer(writer)
        , m_notifier(reader, QSocketNotifier::Read)
    {
        g_signalWriter = m_writer;
        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < int(std::size(Watched)); ++i)
            ::sigaction(Watched[i], &action, &m_previous[i]);
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
            unsigned char number = 0;
            while (::read(m_reader, &number, 1) == 1)
                request(number);
        });
    }
    ~UnixTerminationSignals() override
    {
        for (int i = 0; i < int(std::size(Watched)); ++i)
            ::sigaction(Watched[i], &m_previous[i], nullptr);
        g_signalWriter = -1;
        ::close(m_reader);
        ::close(m_writer);
    }

private:
    int m_reader;
    int m_writer;
    QSocketNotifier m_notifier;
    struct sigaction m_previous[std::size(Watched)] = {};
};

} // namespace

std::unique_ptr<TerminationSignals> TerminationSignals::watch()
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return nullptr;
    return std::make_unique<UnixTerminationSignals>(pair[0], pair[1]);
}

} // namespace rz
