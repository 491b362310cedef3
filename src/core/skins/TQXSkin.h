#pragma once

#include "core/skins/TItemsCollection.h"

namespace rz {

// The skin container the windows use: owns its collection of skins (Items) for its whole life.
class TQXSkin final
{
public:
    TItemsCollection &items() { return m_items; }
    const TItemsCollection &items() const { return m_items; }

private:
    TItemsCollection m_items;
};

} // namespace rz
