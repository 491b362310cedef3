/*
 * Applies skin layouts to a window's widgets and remembers the last layout with its palette, so
 * that parts added later can be given the same look at once.
 */
#include "gui/WidgetSkinTarget.h"

#include <QLabel>
#include <QWidget>

namespace rz {

namespace {

// Takes the parts that are set in `from`.
template <typename T> void takePart(T *&to, T *from)
{
    if (from)
        to = from;
}

} // namespace

WidgetSkinTarget::WidgetSkinTarget(QWidget &window, SkinWidgets parts)
    : m_window(window)
    , m_parts(std::move(parts))
{
}

void WidgetSkinTarget::applySkinLayout(const SkinLayout &layout)
{
    // Read before the layout is applied and kept, so addParts works from the same palette as the
    // parts already there. Without a date label the default palette serves.
    m_appliedPalette = m_parts.lbDate ? m_parts.lbDate->palette() : QPalette();
    m_applied = layout;
    applySkinToWidgets(layout, m_parts, m_appliedPalette);
}

void WidgetSkinTarget::setOutline(const std::optional<QRegion> &outline)
{
    setWidgetOutline(m_window, outline);
}

void WidgetSkinTarget::addParts(const SkinWidgets &parts)
{
    SkinWidgets added = parts;
    // Cleared in the copy, so bringing new parts up to date runs no hook.
    added.afterBackground = nullptr;
    // Before the first layout there is nothing to apply; the parts are only stored.
    if (m_applied)
        applySkinToWidgets(*m_applied, added, m_appliedPalette);
    // A null pointer leaves the present part in place, so a partial set cannot remove one.
    takePart(m_parts.imBack, added.imBack);
    takePart(m_parts.nbMain, added.nbMain);
    for (std::size_t b = 0; b < m_parts.buttons.size(); ++b)
        takePart(m_parts.buttons[b], added.buttons[b]);
    takePart(m_parts.imConfig, added.imConfig);
    takePart(m_parts.imConnecting, added.imConnecting);
    takePart(m_parts.imProgress, added.imProgress);
    takePart(m_parts.pbProgress, added.pbProgress);
    takePart(m_parts.lbDate, added.lbDate);
    takePart(m_parts.spConfigMenu, added.spConfigMenu);
    takePart(m_parts.imConfigBack, added.imConfigBack);
}

} // namespace rz
