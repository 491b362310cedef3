/*
 * Allows at most PerSecond grants in a sliding second by queueing their times; refusals are not
 * counted.
 */
#include "core/content/OpenLimit.h"

namespace rz {

bool OpenLimit::take(qint64 nowMs)
{
    while (!m_recent.empty() && nowMs - m_recent.front() >= 1000)
        m_recent.pop_front();
    if (m_recent.size() >= std::size_t(PerSecond))
        return false;
    m_recent.push_back(nowMs);
    return true;
}

} // namespace rz
