// The window outline cut from a background picture: rectangles per row, batches, rows joined into
// taller rectangles in the region, tolerance, alpha.
#include "core/skins/BitToFrm.h"

#include "core/skins/DefaultSkin.h"

#include <QBitmap>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace rz;

namespace {

constexpr QRgb Magenta = qRgb(255, 0, 255);

// A picture drawn as text, one string per row: 'M' magenta, any other character a blue pixel.
QImage picture(const std::vector<const char *> &rows)
{
    // The width is taken from the first row, so there must be at least one row and none may be
    // shorter than the first, or the loop would read past the end of its string.
    QImage image(int(strlen(rows.front())), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y][x] == 'M' ? Magenta : qRgb(20, 40, 200));
    return image;
}

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every batch the scan hands over, in order.
std::vector<std::vector<QRect>> batches(const QImage &image, QRgb key = Magenta, QRgb tolerance = 0)
{
    std::vector<std::vector<QRect>> out;
    // The rectangles are copied out of the span, so the result doesn't depend on what the scan
    // does with its buffer after the call.
    scanOutline(image, key, tolerance,
        [&](std::span<const QRect> rects) { out.emplace_back(rects.begin(), rects.end()); });
    return out;
}

// Drops the borders between batches, for tests that care only about the rectangles and their
// order.
std::vector<QRect> allRects(const QImage &image, QRgb key = Magenta, QRgb tolerance = 0)
{
    std::vector<QRect> out;
    for (const auto &batch : batches(image, key, tolerance))
        out.insert(out.end(), batch.begin(), batch.end());
    return out;
}

// Qt's own mask of the same picture: the area of every pixel that is not the key.
QRegion qtOutline(const QImage &image)
{
    // Serves as an independent reference for the scan. It matches one exact colour, so it can only
    // be compared with outlines made with a tolerance of 0.
    return QRegion(QBitmap::fromImage(image.createMaskFromColor(Magenta, Qt::MaskInColor)));
}

// The exclusive-or keeps the points that lie in just one of the regions, so two regions count as
// equal even if they are split into different rectangles.
bool sameArea(const QRegion &a, const QRegion &b)
{
    return (a ^ b).isEmpty();
}

// Used by two suites that expect different things from the same kind of picture: OutlineRows lists
// one rectangle for each run in each row, OutlineRegion the rectangles left after equal rows were
// joined.
struct RowCase
{
    const char *what;
    std::vector<const char *> rows;
    std::vector<QRect> expected;
};

class OutlineRows : public testing::TestWithParam<RowCase>
{
};

// In the row "..MM..." the kept pixels are 0 to 1 and 4 to 6, which gives QRect(0, 0, 2, 1) and
// QRect(4, 0, 3, 1). Equal rows aren't joined at this stage; that happens only in the region.
TEST_P(OutlineRows, GivesTheRunsOfKeptPixelsRowByRowLeftToRight)
{
    const RowCase &c = GetParam();
    EXPECT_EQ(allRects(picture(c.rows)), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Pictures, OutlineRows,
    testing::Values(RowCase { "plain", { "....", "...." }, { QRect(0, 0, 4, 1), QRect(0, 1, 4, 1) } },
        RowCase { "magenta side columns", { "MMM......MMM", "MMM......MMM" },
            { QRect(3, 0, 6, 1), QRect(3, 1, 6, 1) } },
        RowCase { "a fully magenta row gives nothing", { "...", "MMM", "..." },
            { QRect(0, 0, 3, 1), QRect(0, 2, 3, 1) } },
        RowCase { "magenta in the middle gives two", { "..MM...", "...M..." },
            { QRect(0, 0, 2, 1), QRect(4, 0, 3, 1), QRect(0, 1, 3, 1), QRect(4, 1, 3, 1) } },
        RowCase { "single pixels between cuts", { ".M.M." },
            { QRect(0, 0, 1, 1), QRect(2, 0, 1, 1), QRect(4, 0, 1, 1) } },
        RowCase { "cut at both ends only", { "M.M" }, { QRect(1, 0, 1, 1) } }));

// 460 rows stay below the batch limit of 2000, so everything arrives in a single call.
TEST(Outline, PlainBackgroundGivesOneRectanglePerRowInOneBatch)
{
    const auto out = batches(filled(512, 460, qRgb(200, 220, 240)));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 460u);
    for (int y = 0; y < 460; ++y)
        EXPECT_EQ(out[0][y], QRect(0, y, 512, 1));
    const auto region = regionFromBitmap(filled(512, 460, qRgb(1, 2, 3)), OutlineKey, OutlineTolerance);
    ASSERT_TRUE(region);
    EXPECT_TRUE(sameArea(*region, QRegion(0, 0, 512, 460)));
}

TEST(Outline, TheBuiltInSkinIsAPlainRectangleOfOneRectanglePerRow)
{
    const QImage back = defaultSkin().value().picture(SkinPicture::Back);
    ASSERT_EQ(back.size(), QSize(512, 460));
    const auto out = batches(back);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 460u);
    const auto region = regionFromBitmap(back, OutlineKey, OutlineTolerance);
    ASSERT_TRUE(region);
    EXPECT_TRUE(sameArea(*region, QRegion(0, 0, 512, 460)));
    EXPECT_EQ(region->rectCount(), 1) << "the rows are joined into one rectangle";
}

// A batch is handed over as soon as it holds 2000 rectangles, and whatever is left follows at the
// end, even if that is nothing. 2000 rows of one rectangle therefore arrive as 2000 and then 0,
// and building the region has to cope with the empty batch.
TEST(Outline, ExactlyTwoThousandRectanglesFillOneBatchAndLeaveTheLastOneEmpty)
{
    const auto out = batches(filled(7, 2000, qRgb(0, 0, 0)));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 2000u);
    EXPECT_TRUE(out[1].empty());
    const auto region = regionFromBitmap(filled(7, 2000, qRgb(0, 0, 0)), Magenta, 0);
    ASSERT_TRUE(region);
    EXPECT_TRUE(sameArea(*region, QRegion(0, 0, 7, 2000)));
}

TEST(Outline, BatchesJoinedByUnionCoverEveryKeptPixel)
{
    // A ragged picture of several batches: the union must be the same area as Qt's own mask.
    QImage image = filled(300, 200, qRgb(10, 10, 10));
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (random.bounded(5) == 0)
                image.setPixel(x, y, Magenta);
    const auto out = batches(image);
    // With a fifth of the pixels cut, a row of 300 has roughly 48 runs, which makes some 9700
    // rectangles in 200 rows, or about five batches.
    ASSERT_GT(out.size(), 3u);
    // Only the last batch may be less than full.
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        EXPECT_EQ(out[i].size(), 2000u);
    const auto region = regionFromBitmap(image, Magenta, 0);
    ASSERT_TRUE(region);
    EXPECT_TRUE(sameArea(*region, qtOutline(image)));
}

// Two results that callers must tell apart: a picture that is all key colour gives one empty batch
// and a region with nothing in it, while a null picture gives no batch at all and no region.
TEST(Outline, EntirelyMagentaGivesAnEmptyOutlineAndNoPictureGivesNone)
{
    const auto out = batches(filled(40, 30, Magenta));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].empty());
    const auto region = regionFromBitmap(filled(40, 30, Magenta), Magenta, 0);
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->isEmpty());

    EXPECT_TRUE(batches(QImage()).empty());
    EXPECT_FALSE(regionFromBitmap(QImage(), Magenta, 0));
}

class OutlineRegion : public testing::TestWithParam<RowCase>
{
};

// Rows are joined only if they touch and all their runs match. In the notch picture rows 1 and 2
// both keep columns 0 to 2 and 5 to 7, so they become two rectangles of height 2, while rows 0 and
// 3 stay on their own. The comparison also fixes the order: top to bottom, then left to right.
TEST_P(OutlineRegion, JoinsRowsWithTheSameRunsIntoTallerRectangles)
{
    const RowCase &c = GetParam();
    const QImage image = picture(c.rows);
    const auto region = regionFromBitmap(image, Magenta, 0);
    ASSERT_TRUE(region) << c.what;
    EXPECT_EQ(std::vector<QRect>(region->begin(), region->end()), c.expected) << c.what;
    const QRegion qt = qtOutline(image);
    EXPECT_TRUE(sameArea(*region, qt)) << c.what;
    EXPECT_LE(region->rectCount(), qt.rectCount()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Pictures, OutlineRegion,
    testing::Values(RowCase { "plain", { "....", "....", "...." }, { QRect(0, 0, 4, 3) } },
        RowCase { "magenta side columns", { "MM....MM", "MM....MM", "MM....MM" }, { QRect(2, 0, 4, 3) } },
        RowCase { "a notch in the middle rows", { "........", "...MM...", "...MM...", "........" },
            { QRect(0, 0, 8, 1), QRect(0, 1, 3, 2), QRect(5, 1, 3, 2), QRect(0, 3, 8, 1) } },
        RowCase { "two runs on every row", { "..M...", "..M...", "..M..." },
            { QRect(0, 0, 2, 3), QRect(3, 0, 3, 3) } },
        RowCase { "the same rows either side of a cut row stay apart", { "....", "MMMM", "...." },
            { QRect(0, 0, 4, 1), QRect(0, 2, 4, 1) } },
        RowCase { "as many runs but elsewhere", { "..M.", ".M.." },
            { QRect(0, 0, 2, 1), QRect(3, 0, 1, 1), QRect(0, 1, 1, 1), QRect(2, 1, 2, 1) } },
        RowCase { "all magenta", { "MMM", "MMM" }, {} }));

TEST(Outline, RaggedPictureHasTheAreaOfQtsMaskInNoMoreRectangles)
{
    // Groups of one to six equal rows, each group with its own holes: several thousand joined
    // rectangles, so the union of the batches also has to join a band split between two batches.
    QImage image = filled(600, 240, qRgb(10, 10, 10));
    QRandomGenerator random(11);
    // The outer loop has no step of its own because the inner one moves y on. A group ends 1 to 6
    // rows further down, or at the bottom edge if that comes first.
    for (int y = 0; y < image.height();) {
        std::vector<bool> cut(image.width());
        for (int x = 0; x < image.width(); ++x)
            cut[x] = random.bounded(4) == 0;
        for (int end = std::min(image.height(), y + 1 + int(random.bounded(6))); y < end; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (cut[x])
                    image.setPixel(x, y, Magenta);
    }
    const auto region = regionFromBitmap(image, Magenta, 0);
    ASSERT_TRUE(region);
    const QRegion qt = qtOutline(image);
    EXPECT_TRUE(sameArea(*region, qt));
    // More than two full batches, so the joined result can't have come from a single one.
    EXPECT_GT(region->rectCount(), 2 * OutlineBatchSize);
    EXPECT_LE(region->rectCount(), qt.rectCount());
    // Fewer rectangles than the scan gave row by row, which proves that rows really were joined.
    EXPECT_LT(std::size_t(region->rectCount()), allRects(image).size());
}

struct PixelCase
{
    const char *what;
    QRgb pixel;
    QRgb key;
    QRgb tolerance;
    // True if the pixel lies in the key's range and so gives no rectangle.
    bool cut;
};

class OutlinePixel : public testing::TestWithParam<PixelCase>
{
};

// The picture is a single pixel, so the list of rectangles is empty exactly when that pixel was
// cut.
TEST_P(OutlinePixel, IsCutExactlyWhenEachChannelLiesInTheKeyRange)
{
    const PixelCase &c = GetParam();
    const auto rects = allRects(filled(1, 1, c.pixel), c.key, c.tolerance);
    EXPECT_EQ(rects.empty(), c.cut) << c.what;
}

// The range runs upwards from the key, separately for each channel. Key (100, 50, 200) with
// tolerance (5, 2, 0) cuts red 100 to 105, green 50 to 52 and blue 200 only, so red 99 is kept.
// The sum stops at 255: 250 plus 100 must not wrap round to 94, which would leave 255 outside.
INSTANTIATE_TEST_SUITE_P(Tolerance, OutlinePixel,
    testing::Values(PixelCase { "magenta", Magenta, Magenta, 0, true },
        PixelCase { "green off by one", qRgb(255, 1, 255), Magenta, 0, false },
        PixelCase { "red off by one", qRgb(254, 0, 255), Magenta, 0, false },
        PixelCase { "blue off by one", qRgb(255, 0, 254), Magenta, 0, false },
        PixelCase { "within every channel", qRgb(105, 52, 200), qRgb(100, 50, 200), qRgb(5, 2, 0), true },
        PixelCase { "red above its range", qRgb(106, 50, 200), qRgb(100, 50, 200), qRgb(5, 2, 0), false },
        PixelCase { "green above its range", qRgb(100, 53, 200), qRgb(100, 50, 200), qRgb(5, 2, 0), false },
        PixelCase { "below the key is outside", qRgb(99, 50, 200), qRgb(100, 50, 200), qRgb(5, 2, 0), false },
        PixelCase { "range stops at 255", qRgb(255, 0, 255), qRgb(250, 0, 250), qRgb(100, 0, 100), true },
        PixelCase { "the alpha byte of the key is ignored", Magenta, qRgba(255, 0, 255, 0), 0, true }));

// Alpha 128 over white lifts the green of the third pixel from 0 to about 127, far from the key,
// so it is kept. The three kept pixels are neighbours and form one run. With white as the key, it
// is the two fully transparent pixels that drop out.
TEST(Outline, PicturesWithAlphaAreLaidOverWhiteBeforeTheCut)
{
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 255, 255)); // opaque magenta: cut
    image.setPixel(1, 0, qRgba(255, 0, 255, 0)); // fully transparent: shows white, kept
    image.setPixel(2, 0, qRgba(255, 0, 255, 128)); // half magenta over white: kept
    image.setPixel(3, 0, qRgba(0, 0, 0, 0)); // transparent black: white, kept
    EXPECT_EQ(allRects(image), (std::vector<QRect> { QRect(1, 0, 3, 1) }));

    // Over white: a transparent pixel is cut only when the key itself is white.
    EXPECT_EQ(
        allRects(image, qRgb(255, 255, 255)), (std::vector<QRect> { QRect(0, 0, 1, 1), QRect(2, 0, 1, 1) }));
}

// The picture has just two colours, so a palette can hold it without loss and the outlines have to
// match exactly.
TEST(Outline, OtherPixelFormatsGiveTheSameOutline)
{
    const QImage rgb = picture({ "M..M", ".MM.", "...." });
    const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
    const QImage rgb888 = rgb.convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(allRects(indexed), allRects(rgb));
    EXPECT_EQ(allRects(rgb888), allRects(rgb));
}

} // namespace
