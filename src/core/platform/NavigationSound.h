#pragma once

#include <QString>

namespace rz {

// The system sound played when an HTML view navigates: read its setting, set it (blank to mute).
class NavigationSound
{
public:
    virtual ~NavigationSound() = default;
    virtual QString read() = 0;
    virtual bool write(const QString &value) = 0;
};

} // namespace rz
