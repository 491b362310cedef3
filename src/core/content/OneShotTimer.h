#pragma once

#include <functional>
#include <utility>

namespace rz {

// A timer that fires once after its interval; the page loading's retry and load timeout run on it.
// The Qt form runs on the event loop; tests fire a fake by hand.
class OneShotTimer
{
public:
    virtual ~OneShotTimer() = default;
    // (Re)starts the timer with the interval in milliseconds.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void setCallback(std::function<void()> callback) { m_callback = std::move(callback); }

protected:
    void fire()
    {
        if (m_callback)
            m_callback();
    }

private:
    std::function<void()> m_callback;
};

} // namespace rz
