#include "core/skins/ScreenBackground.h"

#include "core/skins/BitToFrm.h"

#include <QPainter>
#include <QTransform>
#include <cstdint>
#include <utility>
#include <vector>

namespace rz {

namespace {

// Smooth scaling reads the source pixels up to one pixel away; one more ring for safety.
constexpr int BleedRings = 2;

bool isOne(qreal devicePixelRatio)
{
    return qFuzzyCompare(devicePixelRatio, qreal(1));
}

// Gives the cut pixels next to kept ones, ring by ring outwards, the mean colour of their coloured
// neighbours, so scaling blends the picture's edges only with colours of the picture itself.
void bleedIntoCut(QImage &pixels, const QRegion &outline)
{
    const int width = pixels.width();
    const int height = pixels.height();
    // 1 where the pixel has a colour of the picture: kept, or given one by an earlier ring.
    std::vector<std::uint8_t> coloured(std::size_t(width) * std::size_t(height), 0);
    for (const QRect &r : outline) {
        const QRect inside = r & pixels.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            std::fill_n(coloured.begin() + std::ptrdiff_t(y) * width + inside.left(), inside.width(), 1);
    }
    std::vector<std::pair<QPoint, QRgb>> ring;
    for (int pass = 0; pass < BleedRings; ++pass) {
        ring.clear();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (coloured[std::size_t(y) * width + x])
                    continue;
                int red = 0, green = 0, blue = 0, count = 0;
                for (int ny = qMax(0, y - 1); ny <= qMin(height - 1, y + 1); ++ny) {
                    const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(ny));
                    for (int nx = qMax(0, x - 1); nx <= qMin(width - 1, x + 1); ++nx) {
                        if (!coloured[std::size_t(ny) * width + nx])
                            continue;
                        red += qRed(line[nx]);
                        green += qGreen(line[nx]);
                        blue += qBlue(line[nx]);
                        ++count;
                    }
                }
                if (count > 0)
                    ring.emplace_back(QPoint(x, y), qRgb(red / count, green / count, blue / count));
            }
        }
        if (ring.empty())
            break;
        for (const auto &[at, colour] : ring) {
            reinterpret_cast<QRgb *>(pixels.scanLine(at.y()))[at.x()] = colour;
            coloured[std::size_t(at.y()) * width + at.x()] = 1;
        }
    }
}

} // namespace

std::optional<QRegion> outlineOnScreen(const std::optional<QRegion> &outline, qreal devicePixelRatio)
{
    if (!outline || isOne(devicePixelRatio))
        return outline;
    return QTransform::fromScale(devicePixelRatio, devicePixelRatio).map(*outline);
}

QImage screenBackground(const QImage &back, const std::optional<QRegion> &outline, qreal devicePixelRatio)
{
    if (back.isNull())
        return back;
    const bool allKept = !outline || (QRegion(back.rect()) - *outline).isEmpty();
    if (allKept && isOne(devicePixelRatio))
        return back;

    // Laid over white as the outline reads it, which is also what the window shows behind it.
    QImage pixels = outlinePixels(back);
    QImage scaled = pixels;
    if (!isOne(devicePixelRatio)) {
        if (!allKept)
            bleedIntoCut(pixels, *outline);
        const QSize onScreen(
            qRound(back.width() * devicePixelRatio), qRound(back.height() * devicePixelRatio));
        scaled = pixels.scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QImage out(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (!outline || !outline->isEmpty()) {
        QPainter painter(&out);
        if (outline)
            painter.setClipRegion(*outlineOnScreen(outline, devicePixelRatio));
        painter.drawImage(0, 0, scaled);
    }
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

} // namespace rz
