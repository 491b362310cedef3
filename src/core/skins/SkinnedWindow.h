#pragma once

#include "core/skins/SkinLayout.h"

#include <QRegion>
#include <optional>

namespace rz {

// What the skin code needs of the main window. The window implements it with its widgets; tests
// record the calls.
class SkinnedWindow
{
public:
    virtual ~SkinnedWindow() = default;

    // Puts a skin's pictures, places, sizes and colours onto the window parts. The background comes
    // first; the window then re-applies its shown or hidden state (a shown window takes the size of
    // the new background), and the rest follows. Pictures are copied; button pictures are set
    // without the resizing that setting a normal picture does, the layout gives each button's size.
    virtual void applySkinLayout(const SkinLayout &layout) = 0;

    // The window's outline: a region (possibly empty, then nothing of the window shows), or none,
    // which makes the window a full rectangle again. The window repaints.
    virtual void setOutline(const std::optional<QRegion> &outline) = 0;
};

} // namespace rz
