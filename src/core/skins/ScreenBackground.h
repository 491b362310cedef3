#pragma once

#include <QImage>
#include <QRegion>
#include <optional>

namespace rz {

// The window's outline in a screen's own pixels, as the window system takes it from the window's
// mask at that device pixel ratio: every edge of its rectangles scaled and rounded to the nearest
// pixel. None stays none.
std::optional<QRegion> outlineOnScreen(const std::optional<QRegion> &outline, qreal devicePixelRatio);

// The background picture as the window paints it on a screen of the given device pixel ratio, in
// that screen's own pixels (the picture carries the ratio, so nothing scales it any more): opaque
// inside the outline on the screen and fully transparent outside it, so the key colour never shows,
// whether the window system cuts the window to its mask or the desktop composites the window's
// transparent pixels. Scaling blends every pixel with its neighbours: the pixels cut away first take
// the colours of the kept pixels beside them, so no kept pixel is tinted by the key colour.
// Without an outline the whole picture is opaque. At ratio 1 with nothing cut away, the picture is
// given back as it is.
QImage screenBackground(const QImage &back, const std::optional<QRegion> &outline, qreal devicePixelRatio);

} // namespace rz
