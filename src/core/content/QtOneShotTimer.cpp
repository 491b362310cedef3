/*
 * Forwards the timeout of a single-shot QTimer to the callback through fire().
 */
#include "core/content/QtOneShotTimer.h"

namespace rz {

QtOneShotTimer::QtOneShotTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
}

void QtOneShotTimer::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

} // namespace rz
