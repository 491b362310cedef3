#include "core/skins/BitToFrm.h"

#include <algorithm>
#include <vector>

namespace rz {

QImage outlinePixels(const QImage &bitmap)
{
    // From premultiplied values, each channel over white is the channel plus the part of white
    // that shows.
    if (!bitmap.hasAlphaChannel())
        return bitmap.convertToFormat(QImage::Format_RGB32);
    QImage premultiplied = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(premultiplied.size(), QImage::Format_RGB32);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int white = 255 - qAlpha(in[x]);
            line[x] = qRgb(qRed(in[x]) + white, qGreen(in[x]) + white, qBlue(in[x]) + white);
        }
    }
    return out;
}

namespace {

// Collects one-pixel-high rectangles and hands them over in batches.
class RectBatcher
{
public:
    explicit RectBatcher(const std::function<void(std::span<const QRect>)> &batch)
        : m_batch(batch)
    {
        m_rects.reserve(OutlineBatchSize);
    }
    void add(int left, int right, int y)
    {
        m_rects.emplace_back(left, y, right - left, 1);
        if (static_cast<int>(m_rects.size()) == OutlineBatchSize)
            flush();
    }
    void flush()
    {
        m_batch(std::span<const QRect>(m_rects.data(), m_rects.size()));
        m_rects.clear();
    }

private:
    const std::function<void(std::span<const QRect>)> &m_batch;
    std::vector<QRect> m_rects;
};

// Runs of kept pixels in one row: a pixel is kept when transparent(pixel) is false. The pixel that
// ends a run is cut, so the next run starts after it.
template <typename Transparent> void scanRows(const QImage &pixels, RectBatcher &out, Transparent transparent)
{
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        int x = 0;
        while (x < width) {
            const int x0 = x;
            // Eight pixels at a time while none of them is cut, then one by one.
            while (x + 8 <= width
                && !(transparent(line[x]) | transparent(line[x + 1]) | transparent(line[x + 2])
                    | transparent(line[x + 3]) | transparent(line[x + 4]) | transparent(line[x + 5])
                    | transparent(line[x + 6]) | transparent(line[x + 7])))
                x += 8;
            while (x < width && !transparent(line[x]))
                ++x;
            if (x > x0)
                out.add(x0, x, y);
            ++x;
        }
    }
}

} // namespace

void scanOutline(const QImage &bitmap, QRgb key, QRgb tolerance,
    const std::function<void(std::span<const QRect> rects)> &batch)
{
    if (bitmap.isNull())
        return;
    const QImage pixels = outlinePixels(bitmap);
    RectBatcher out(batch);
    if ((tolerance & 0x00FFFFFF) == 0) {
        const QRgb exact = key & 0x00FFFFFF;
        scanRows(pixels, out, [exact](QRgb p) { return (p & 0x00FFFFFF) == exact; });
    } else {
        // Per channel: from the key's value to the key's value plus the tolerance, at most 255.
        const int loR = qRed(key), hiR = std::min(255, loR + qRed(tolerance));
        const int loG = qGreen(key), hiG = std::min(255, loG + qGreen(tolerance));
        const int loB = qBlue(key), hiB = std::min(255, loB + qBlue(tolerance));
        scanRows(pixels, out, [=](QRgb p) {
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            return r >= loR && r <= hiR && g >= loG && g <= hiG && b >= loB && b <= hiB;
        });
    }
    out.flush();
}

namespace {

// Joins rows whose runs are the same as the row above into one taller rectangle per run, and turns
// the rectangles into regions of at most OutlineBatchSize rectangles joined by union. The scan's
// one-pixel rows arrive top to bottom and left to right; the rectangles handed on keep that order
// (bands of equal height, runs left to right, no two runs touching), which setRects takes as it is.
class BandMerger
{
public:
    BandMerger() { m_out.reserve(OutlineBatchSize); }

    void add(std::span<const QRect> rects)
    {
        for (const QRect &r : rects) {
            if (r.top() != m_rowTop)
                endRow(r.top());
            m_row.push_back(r);
        }
    }

    QRegion finish()
    {
        endRow(-1);
        emitBand();
        flush();
        return m_result;
    }

private:
    // The row being collected is complete: it grows the band above when it lies right under it with
    // the same runs, else the band is handed on and the row starts a new one.
    void endRow(int nextTop)
    {
        if (!m_row.empty()) {
            if (m_rowTop == m_bandTop + m_bandHeight && sameRuns(m_band, m_row)) {
                ++m_bandHeight;
            } else {
                emitBand();
                m_band.swap(m_row);
                m_bandTop = m_rowTop;
                m_bandHeight = 1;
            }
            m_row.clear();
        }
        m_rowTop = nextTop;
    }

    static bool sameRuns(const std::vector<QRect> &a, const std::vector<QRect> &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
            [](const QRect &x, const QRect &y) { return x.left() == y.left() && x.right() == y.right(); });
    }

    void emitBand()
    {
        for (const QRect &r : m_band) {
            m_out.emplace_back(r.left(), m_bandTop, r.width(), m_bandHeight);
            if (static_cast<int>(m_out.size()) == OutlineBatchSize)
                flush();
        }
        m_band.clear();
    }

    void flush()
    {
        if (m_out.empty())
            return;
        QRegion part;
        part.setRects(m_out.data(), static_cast<int>(m_out.size()));
        m_result = m_result.isEmpty() ? part : m_result.united(part);
        m_out.clear();
    }

    std::vector<QRect> m_row;
    int m_rowTop = -1;
    std::vector<QRect> m_band;
    int m_bandTop = -1;
    int m_bandHeight = 0;
    std::vector<QRect> m_out;
    QRegion m_result;
};

} // namespace

std::optional<QRegion> regionFromBitmap(const QImage &bitmap, QRgb key, QRgb tolerance)
{
    if (bitmap.isNull())
        return std::nullopt;
    BandMerger merger;
    scanOutline(bitmap, key, tolerance, [&](std::span<const QRect> rects) { merger.add(rects); });
    return merger.finish();
}

} // namespace rz
