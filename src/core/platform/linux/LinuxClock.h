/*
 * Gives the current date and time in the local time zone.
 */
#pragma once

#include "core/platform/Clock.h"

namespace rz {

class LinuxClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace rz
