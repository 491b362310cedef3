#pragma once

#include <QDate>
#include <atomic>
#include <ctime>

namespace rz::server {

// Today's date, read from the time zone at most once a second: the C library's local time takes a
// process-wide lock, and asking it on every request made the front's threads wait for each other.
// Thread-safe.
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

} // namespace rz::server
