/*
 * Passes skin layouts on to a window's widgets and keeps the background picture matched to the
 * window's outline and pixel ratio. applySkinLayout stores the layout and its palette, which
 * showBackground and addParts read later; setOutline and the screen watch both lead to
 * showBackground. Until a layout has been applied, outlines and late parts are only remembered for
 * the background and the widgets, though the window mask is set at once.
 */
#include "gui/window/WidgetSkinTarget.h"

#include "core/skins/ScreenBackground.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <functional>

namespace rz {

namespace {

// Tells when the watched window is shown or changes screens.
class ScreenWatch final : public QObject
{
public:
    explicit ScreenWatch(std::function<void()> changed)
        : m_changed(std::move(changed))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
            m_changed();
        // The event is only observed: false lets it go on to the window.
        return false;
    }

private:
    std::function<void()> m_changed;
};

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
    , m_screenWatch(std::make_unique<ScreenWatch>([this] { screenChanged(); }))
{
    m_window.installEventFilter(m_screenWatch.get());
}

WidgetSkinTarget::~WidgetSkinTarget() = default;

void WidgetSkinTarget::applySkinLayout(const SkinLayout &layout)
{
    // Kept beside the layout so that addParts can give later parts the same colours, whatever the
    // label's palette has become by then.
    m_appliedPalette = m_parts.lbDate ? m_parts.lbDate->palette() : QPalette();
    m_applied = layout;
    applySkinToWidgets(layout, m_parts, m_appliedPalette);
    m_backgroundAsGiven = true;
}

void WidgetSkinTarget::setOutline(const std::optional<QRegion> &outline)
{
    m_outline = outline;
    showBackground();
    setWidgetOutline(m_window, outline);
}

void WidgetSkinTarget::screenChanged()
{
    // A ratio of 0 means nothing was painted yet, so there is nothing to refresh. A move from
    // ratio 1 to 1.25 repaints; being shown again at the same ratio does not.
    if (m_backgroundRatio != 0 && !qFuzzyCompare(m_backgroundRatio, m_window.devicePixelRatio()))
        showBackground();
}

void WidgetSkinTarget::showBackground()
{
    if (!m_applied || !m_parts.imBack)
        return;
    m_backgroundRatio = m_window.devicePixelRatio();
    const QImage painted = screenBackground(m_applied->back, m_outline, m_backgroundRatio);
    // Copies of a QImage share their cache key until one is changed, so equal keys mean the
    // picture came back untouched.
    const bool asGiven = painted.cacheKey() == m_applied->back.cacheKey();
    // Applying the layout put the picture as it was given on the label.
    if (asGiven && m_backgroundAsGiven)
        return;
    m_parts.imBack->setPixmap(QPixmap::fromImage(painted));
    m_backgroundAsGiven = asGiven;
}

void WidgetSkinTarget::addParts(const SkinWidgets &parts)
{
    SkinWidgets added = parts;
    // Cleared in the copy, so that laying out the late parts does not run a hook passed in with
    // them.
    added.afterBackground = nullptr;
    if (m_applied)
        applySkinToWidgets(*m_applied, added, m_appliedPalette);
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
    if (added.pageBackground)
        m_parts.pageBackground = added.pageBackground;
}

} // namespace rz
