#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace rz::test {

// Runs the event loop until the condition holds or the time is up; returns the condition.
// Unlike QTest::qWaitFor it never sleeps between events, which WebEngine's many small
// main-thread tasks would turn into seconds per load.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// Runs the event loop for the given time.
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace rz::test
