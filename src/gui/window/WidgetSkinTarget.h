#pragma once

#include "core/skins/SkinnedWindow.h"
#include "gui/widgets/SkinWidgets.h"

#include <QPalette>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace rz {

// The skin code's view of a window made of widgets: layouts go to its parts, the outline to the
// window itself as its mask, and the background is painted at the window's device pixel ratio,
// transparent outside the outline, again whenever the window is shown or changes screens. The
// window keeps the parts; this only points at them.
class WidgetSkinTarget final : public SkinnedWindow
{
public:
    WidgetSkinTarget(QWidget &window, SkinWidgets parts);
    ~WidgetSkinTarget() override;

    void applySkinLayout(const SkinLayout &layout) override;
    void setOutline(const std::optional<QRegion> &outline) override;

    // Parts the window makes later (the configuration page): they take the applied layout now, as
    // they were there when it was applied, and every layout from here on. Only the pointers to
    // parts are taken; the hook stays the one given at creation.
    void addParts(const SkinWidgets &parts);

private:
    // Paints the background afresh when the window's pixel ratio is not the one it was painted at.
    void screenChanged();
    // The background at the window's device pixel ratio, transparent outside the outline.
    void showBackground();

    QWidget &m_window;
    SkinWidgets m_parts;
    // The last layout applied and the palette its system colours came from.
    std::optional<SkinLayout> m_applied;
    QPalette m_appliedPalette;
    std::optional<QRegion> m_outline;
    // The pixel ratio the background was last painted at; 0 before.
    qreal m_backgroundRatio = 0;
    // Whether the background label shows the layout's picture as it was given.
    bool m_backgroundAsGiven = false;
    std::unique_ptr<QObject> m_screenWatch;
};

} // namespace rz
