#pragma once

#include <QtGlobal>
#include <deque>

namespace rz {

// How often a page may hand addresses to the desktop: no more than a few in any one second, so a
// page that asks in a loop cannot flood the desktop with browser windows.
class OpenLimit final
{
public:
    static constexpr int PerSecond = 3;

    // Whether one more may go at the given time (milliseconds of a steady clock); counts it if so.
    bool take(qint64 nowMs);

private:
    std::deque<qint64> m_recent;
};

} // namespace rz
