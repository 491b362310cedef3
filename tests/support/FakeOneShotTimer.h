#pragma once

#include "core/content/OneShotTimer.h"

#include <QList>
#include <gtest/gtest.h>

namespace rz::test {

// A one-shot timer the test fires by hand; it keeps the intervals it was started with.
class FakeOneShotTimer final : public OneShotTimer
{
public:
    void start(int intervalMs) override
    {
        active = true;
        interval = intervalMs;
        starts << intervalMs;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Fires as the event loop would: only a running timer.
    void fireNow()
    {
        ASSERT_TRUE(active);
        active = false;
        fire();
    }

    bool active = false;
    int interval = 0;
    QList<int> starts;
};

} // namespace rz::test
