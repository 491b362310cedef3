// The background as a screen shows it: the outline at the screen's pixels, and the picture opaque
// inside it, transparent outside it, at the screen's pixel ratio.
#include "core/skins/ScreenBackground.h"

#include "SkinTestFiles.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::solid;

namespace {

// Pixels of the picture whose alpha is not 0 and not 255, or whose alpha does not say whether
// the pixel lies inside the region.
int pixelsAgainst(const QImage &picture, const std::optional<QRegion> &inside)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int wrong = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const bool in = !inside || inside->contains(QPoint(x, y));
            wrong += qAlpha(argb.pixel(x, y)) != (in ? 255 : 0);
        }
    }
    return wrong;
}

TEST(ScreenBackgroundTest, OutlineOnScreenRoundsEveryEdgeAsTheWindowSystemDoes)
{
    EXPECT_TRUE((*outlineOnScreen(QRegion(1, 1, 3, 1), 1.5) ^ QRegion(2, 2, 4, 1)).isEmpty())
        << "edges 1.5 and 6 round to 2 and 6, 1.5 and 3 to 2 and 3";
    EXPECT_TRUE((*outlineOnScreen(QRegion(3, 0, 2, 2), 2) ^ QRegion(6, 0, 4, 4)).isEmpty());
    EXPECT_FALSE(outlineOnScreen(std::nullopt, 1.5).has_value());
}

struct Case
{
    const char *name;
    std::optional<QRegion> outline;
    qreal ratio;
};

// Every outline at every ratio: the picture has the screen's size and ratio, and its alpha follows
// the outline on the screen exactly.
TEST(ScreenBackgroundTest, OpaqueInsideTheOutlineOnScreenAndTransparentOutside)
{
    const QImage back = solid(21, 11, qRgb(20, 60, 200));
    const QRegion notched = QRegion(back.rect()) - QRegion(5, 0, 3, 4) - QRegion(0, 10, 1, 1);
    const Case cases[] = {
        { "notched at 1", notched, 1 },
        { "notched at 1.25", notched, 1.25 },
        { "notched at 1.5", notched, 1.5 },
        { "notched at 2", notched, 2 },
        { "no outline at 1.5", std::nullopt, 1.5 },
        { "everything cut away at 1", QRegion(), 1 },
        { "everything cut away at 1.5", QRegion(), 1.5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shown = screenBackground(back, c.outline, c.ratio);
        EXPECT_EQ(shown.size(), QSize(qRound(21 * c.ratio), qRound(11 * c.ratio)));
        EXPECT_EQ(shown.devicePixelRatio(), c.ratio);
        EXPECT_EQ(pixelsAgainst(shown, outlineOnScreen(c.outline, c.ratio)), 0);
    }
}

// What most skins are, at the ratio of most screens: the picture itself, not a copy.
TEST(ScreenBackgroundTest, AWholePictureAtRatioOneIsGivenBackAsItIs)
{
    const QImage back = solid(21, 11, qRgb(20, 60, 200));
    EXPECT_EQ(screenBackground(back, QRegion(back.rect()), 1).cacheKey(), back.cacheKey());
    EXPECT_EQ(screenBackground(back, std::nullopt, 1).cacheKey(), back.cacheKey());
}

} // namespace
