#pragma once

#include <QDateTime>

namespace rz {

// Local date and time; the program never reads the system clock except through this.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace rz
