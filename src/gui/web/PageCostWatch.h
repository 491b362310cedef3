#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace rz {

// Watches what one page costs: while it runs (start to stop) it compares the resident memory of the
// page's renderer process with what it was at the start, every CheckMs, and reports once when the
// growth passes the limit; it then stops. A renderer that did not exist yet at the start, or another
// one that took over, becomes the new base.
class PageCostWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageCostWatch)

public:
    // The program's pages take a few megabytes.
    static constexpr qint64 DefaultMaxGrowthBytes = qint64(512) << 20;
    static constexpr int CheckMs = 100;

    // The id of the renderer process now; 0 or less when there is none.
    using PidSource = std::function<qint64()>;
    // The resident memory of a process in bytes; -1 when unknown.
    using MemoryReader = std::function<qint64(qint64 pid)>;

    explicit PageCostWatch(
        PidSource rendererPid, QObject *parent = nullptr, MemoryReader memory = residentBytes);

    void setMaxGrowth(qint64 bytes) { m_maxGrowth = bytes; }
    void start();
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }
    // One look, as the timer makes them; nothing once the watch has stopped.
    void check();

    // The resident memory of the process from /proc; -1 when unknown.
    static qint64 residentBytes(qint64 pid);

Q_SIGNALS:
    // The renderer with this id grew by more than the limit since the start.
    void tooCostly(qint64 pid, qint64 growthBytes);

private:
    qint64 sample(qint64 &pid) const;

    PidSource m_pid;
    MemoryReader m_memory;
    QTimer m_timer;
    qint64 m_base = 0;
    qint64 m_basePid = 0;
    qint64 m_maxGrowth = DefaultMaxGrowthBytes;
};

} // namespace rz
