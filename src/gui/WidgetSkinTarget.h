#pragma once

#include "core/skins/SkinnedWindow.h"
#include "gui/SkinWidgets.h"

class QWidget;

namespace rz {

// The skin code's view of a window made of widgets: layouts go to its parts, the outline to the
// window itself. The window keeps the parts; this only points at them.
class WidgetSkinTarget final : public SkinnedWindow
{
public:
    WidgetSkinTarget(QWidget &window, SkinWidgets parts);

    void applySkinLayout(const SkinLayout &layout) override;
    void setOutline(const std::optional<QRegion> &outline) override;

private:
    QWidget &m_window;
    SkinWidgets m_parts;
};

} // namespace rz
