#pragma once

#include "core/platform/NavigationSound.h"

namespace rz {

// Linux HTML views play no navigation sound: the setting is only kept, so what was read at start
// is what is written back at the end.
class MemoryNavigationSound final : public NavigationSound
{
public:
    QString read() override { return m_value; }
    bool write(const QString &value) override
    {
        m_value = value;
        return true;
    }

private:
    QString m_value;
};

} // namespace rz
