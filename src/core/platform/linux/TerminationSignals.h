#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace rz {

// SIGTERM, SIGINT and SIGHUP delivered to a function on the thread of the event loop: the end of a
// desktop session or Ctrl-C in a terminal can then end the program the way its own exit does, with
// the exit tasks, instead of killing it. After the first of them the default actions are back, so a
// second one ends the program at once; the destructor brings them back too. One object at a time.
class TerminationSignals final
{
public:
    explicit TerminationSignals(std::function<void(int signalNumber)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void readSignal();

    std::function<void(int)> m_onSignal;
    int m_pipe[2] = { -1, -1 };
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace rz
