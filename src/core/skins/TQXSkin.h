#pragma once

#include "core/skins/TCustomQXSkin.h"

namespace rz {

// The skin container the windows use: publishes its collection as Items.
class TQXSkin final : public TCustomQXSkin
{
public:
    TItemsCollection &items() { return m_items; }
    const TItemsCollection &items() const { return m_items; }
    // Replaces the contents with copies of the given collection's skins.
    void setItems(const TItemsCollection &items) { m_items.assign(items); }
};

} // namespace rz
