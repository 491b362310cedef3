#pragma once

#include <QObject>
#include <memory>

namespace rz {

// The system asking the program to end (on Linux SIGTERM, SIGINT and SIGHUP: a logout, a service
// manager, Ctrl-C, a closed terminal), delivered on the event loop so the program can end as its
// own "&Exit" does. While the object lives the first of them does not end the process by itself; a
// second one does, should the orderly end hang.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Starts watching; needs the application object's event loop. One at a time.
    static std::unique_ptr<TerminationSignals> watch();
    ~TerminationSignals() override = default;

    // True once an end was requested: what is made after the request can end at once.
    bool requested() const { return m_requested; }

Q_SIGNALS:
    void endRequested(int signal);

protected:
    TerminationSignals() = default;
    // Marks the request and tells the listeners.
    void request(int signal)
    {
        m_requested = true;
        Q_EMIT endRequested(signal);
    }

private:
    bool m_requested = false;
};

} // namespace rz
