#pragma once

#include "core/skins/SkinnedWindow.h"
#include "gui/SkinWidgets.h"

#include <QPalette>
#include <optional>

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

    // Parts the window makes later (the configuration page): they take the applied layout now, as
    // they were there when it was applied, and every layout from here on. Only the pointers to
    // parts are taken; the hook stays the one given at creation.
    void addParts(const SkinWidgets &parts);

private:
    QWidget &m_window;
    SkinWidgets m_parts;
    // The last layout applied and the palette its system colours came from.
    std::optional<SkinLayout> m_applied;
    QPalette m_appliedPalette;
};

} // namespace rz
