#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <functional>
#include <optional>
#include <span>

namespace rz {

// The window outline cut from a background picture: every pixel whose red, green and blue each lie
// in the key's value up to the key's value plus the tolerance's value (at most 255) is cut away.
// The picture is read at one image pixel per window unit; a picture with alpha is first laid over
// white, the window's own background, so only pixels that show as the key are cut.

// Rectangles are collected row by row (top to bottom, left to right, each one pixel high) and handed
// over in batches of at most this many.
constexpr int OutlineBatchSize = 2000;

// Scans the picture and calls batch for every full batch and once more at the end for the rest,
// which may be empty. A null picture gives no call at all.
void scanOutline(const QImage &bitmap, QRgb key, QRgb tolerance,
    const std::function<void(std::span<const QRect> rects)> &batch);

// The outline as a region: consecutive rows with the same runs become one taller rectangle per run
// (as few rectangles as the region needs, the same count as Qt's own mask of the picture), handed
// to regions of at most OutlineBatchSize rectangles joined by union. None for a null picture; an
// empty region when every pixel is cut away.
std::optional<QRegion> regionFromBitmap(const QImage &bitmap, QRgb key, QRgb tolerance);

// The picture as the outline reads it: 32-bit RGB pixels, a picture with alpha laid over white.
QImage outlinePixels(const QImage &bitmap);

// The key colour and tolerance the window uses: magenta, exactly.
constexpr QRgb OutlineKey = qRgb(255, 0, 255);
constexpr QRgb OutlineTolerance = qRgb(0, 0, 0);

} // namespace rz
