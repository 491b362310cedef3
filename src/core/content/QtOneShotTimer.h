#pragma once

#include "core/content/OneShotTimer.h"

#include <QTimer>

namespace rz {

// The one-shot timer on a QTimer of the event loop.
class QtOneShotTimer final : public OneShotTimer
{
public:
    QtOneShotTimer();
    void start(int intervalMs) override;
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace rz
