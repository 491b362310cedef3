#pragma once

#include "core/skins/TItemsCollection.h"

namespace rz {

// A skin container: owns its collection of skins for its whole life.
class TCustomQXSkin
{
public:
    TCustomQXSkin()
        : m_items(this)
    {
    }
    virtual ~TCustomQXSkin() = default;
    TCustomQXSkin(const TCustomQXSkin &) = delete;
    TCustomQXSkin &operator=(const TCustomQXSkin &) = delete;

protected:
    TItemsCollection m_items;
};

} // namespace rz
