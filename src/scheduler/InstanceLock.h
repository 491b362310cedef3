#pragma once

namespace rz::scheduler {

// Makes sure one scheduler runs at a time for the user and display it serves.
class InstanceLock
{
public:
    virtual ~InstanceLock() = default;
    // True when this process may go on as the one scheduler; the claim lasts for the process's life.
    virtual bool acquire() = 0;
};

} // namespace rz::scheduler
