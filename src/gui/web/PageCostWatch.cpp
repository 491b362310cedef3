#include "gui/web/PageCostWatch.h"

#include <QFile>
#include <unistd.h>

namespace rz {

PageCostWatch::PageCostWatch(PidSource rendererPid, QObject *parent, MemoryReader memory)
    : QObject(parent)
    , m_pid(std::move(rendererPid))
    , m_memory(std::move(memory))
{
    m_timer.setInterval(CheckMs);
    connect(&m_timer, &QTimer::timeout, this, &PageCostWatch::check);
}

qint64 PageCostWatch::residentBytes(qint64 pid)
{
    if (pid <= 0)
        return -1;
    // The second field of statm is the resident size in pages.
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readLine().split(' ');
    bool ok = false;
    const qint64 pages = fields.size() > 1 ? fields.at(1).toLongLong(&ok) : 0;
    static const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    return ok ? pages * pageSize : -1;
}

qint64 PageCostWatch::sample(qint64 &pid) const
{
    pid = m_pid ? m_pid() : 0;
    return pid > 0 ? m_memory(pid) : -1;
}

void PageCostWatch::start()
{
    m_base = sample(m_basePid);
    m_timer.start();
}

void PageCostWatch::check()
{
    if (!isActive())
        return;
    qint64 pid = 0;
    const qint64 now = sample(pid);
    if (m_base < 0 || pid != m_basePid) {
        m_base = now;
        m_basePid = pid;
        return;
    }
    if (now < 0 || now - m_base <= m_maxGrowth)
        return;
    stop();
    Q_EMIT tooCostly(pid, now - m_base);
}

} // namespace rz
