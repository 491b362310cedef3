#include "gui/WidgetSkinTarget.h"

#include <QWidget>

namespace rz {

WidgetSkinTarget::WidgetSkinTarget(QWidget &window, SkinWidgets parts)
    : m_window(window)
    , m_parts(std::move(parts))
{
}

void WidgetSkinTarget::applySkinLayout(const SkinLayout &layout)
{
    applySkinToWidgets(layout, m_parts);
}

void WidgetSkinTarget::setOutline(const std::optional<QRegion> &outline)
{
    setWidgetOutline(m_window, outline);
}

} // namespace rz
