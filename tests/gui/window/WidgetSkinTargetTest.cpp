// A skin put onto real widgets: pictures, places and sizes, colours, and the window's mask.
#include "gui/window/WidgetSkinTarget.h"

#include "core/skins/BitToFrm.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTransform>
#include <gtest/gtest.h>

using namespace rz;

namespace {

QImage solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class WidgetSkinTargetTest : public testing::Test
{
protected:
    WidgetSkinTargetTest()
    {
        parts.imBack = new QLabel(&window);
        parts.nbMain = new QStackedWidget(&window);
        for (auto &button : parts.buttons)
            button = new TGraphicButton(&window);
        parts.imProgress = new QLabel(&window);
        parts.imConnecting = new QLabel(&window);
        parts.imConfig = new QLabel(&window);
        parts.lbDate = new QLabel(QStringLiteral("dziś"), &window);
        parts.spConfigMenu = new QWidget(&window);
        parts.imConfigBack = new QLabel(&window);
        parts.pbProgress = new QProgressBar(&window);
        parts.afterBackground
            = [this] { order << QStringLiteral("shown state at ") + sizeText(parts.imBack->size()); };
    }
    static QString sizeText(QSize s)
    {
        return QString::number(s.width()) + u'x' + QString::number(s.height());
    }

    QWidget window;
    SkinWidgets parts;
    QStringList order;
};

TEST_F(WidgetSkinTargetTest, PutsEveryPartOfTheLayoutOnItsWidget)
{
    SkinLayout layout;
    layout.back = solid(300, 200, qRgb(10, 20, 30));
    layout.display = QPoint(11, 130);
    SkinButtonLayout &humour = layout.buttons[static_cast<int>(WindowButton::Humour)];
    humour.normal = solid(98, 25, qRgb(1, 1, 1));
    humour.selected = solid(98, 25, qRgb(2, 2, 2));
    humour.hot = solid(98, 25, qRgb(3, 3, 3));
    humour.disabled = solid(10, 10, qRgb(4, 4, 4));
    humour.geometry = QRect(303, 101, 98, 25);
    layout.buttons[static_cast<int>(WindowButton::Mail)].geometry = QRect(5, 438, 0, 0);
    layout.progress = solid(232, 61, qRgb(5, 5, 5));
    layout.connecting = solid(490, 50, qRgb(9, 9, 9));
    layout.config = solid(490, 48, qRgb(7, 7, 7));
    layout.progressPos = QPoint(129, 137);
    layout.progressBack = 0x00F7F0EB;
    layout.progressFore = 0x00CEA996;
    layout.datePos = QPoint(10, 102);
    layout.dateColor = 0x00FFFFFF;
    layout.configColor = 0x00A5643E;
    layout.configBack = solid(320, 240, qRgb(6, 6, 6));

    WidgetSkinTarget target(window, parts);
    target.applySkinLayout(layout);

    EXPECT_EQ(parts.imBack->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(parts.imBack->pixmap().toImage(), layout.back);
    EXPECT_EQ(order, QStringList { QStringLiteral("shown state at 300x200") }) << "after the background";
    EXPECT_EQ(parts.nbMain->pos(), QPoint(11, 130));

    const TGraphicButton *btHumour = parts.buttons[static_cast<int>(WindowButton::Humour)];
    EXPECT_EQ(btHumour->geometry(), QRect(303, 101, 98, 25));
    EXPECT_EQ(btHumour->pictureN().toImage(), humour.normal);
    EXPECT_EQ(btHumour->pictureS().toImage(), humour.selected);
    EXPECT_EQ(btHumour->pictureH().toImage(), humour.hot);
    EXPECT_EQ(btHumour->pictureD().toImage(), humour.disabled);
    const TGraphicButton *btMail = parts.buttons[static_cast<int>(WindowButton::Mail)];
    EXPECT_EQ(btMail->geometry(), QRect(5, 438, 0, 0)) << "no normal picture: 0 x 0, not the default size";
    EXPECT_TRUE(btMail->pictureN().isNull());

    EXPECT_EQ(parts.imProgress->geometry(), QRect(129, 137, 232, 61));
    EXPECT_EQ(parts.imProgress->pixmap().toImage(), layout.progress);
    EXPECT_EQ(parts.imConnecting->size(), QSize(490, 50));
    EXPECT_EQ(parts.imConnecting->pixmap().toImage(), layout.connecting);
    EXPECT_EQ(parts.imConfig->size(), QSize(490, 48));
    EXPECT_EQ(parts.pbProgress->palette().color(QPalette::Base), QColor(235, 240, 247));
    EXPECT_EQ(parts.pbProgress->palette().color(QPalette::Highlight), QColor(150, 169, 206));
    EXPECT_EQ(parts.lbDate->pos(), QPoint(10, 102));
    EXPECT_EQ(parts.lbDate->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(parts.spConfigMenu->palette().color(QPalette::WindowText), QColor(62, 100, 165));
    EXPECT_EQ(parts.imConfigBack->pixmap().toImage(), layout.configBack);
}

// The configuration page is made when first opened, long after the skin went on: its parts get the
// applied skin as if they had been there, and every skin after it, without the window being laid
// out again.
TEST_F(WidgetSkinTargetTest, PartsAddedLaterTakeTheAppliedSkinAndTheNextOnes)
{
    SkinWidgets late;
    late.imConfig = new QLabel(&window);
    late.spConfigMenu = parts.spConfigMenu;
    parts.spConfigMenu = nullptr;
    // The menu line's colour is the system's window text colour, read from the date label as it
    // was when the skin was applied (white) and not as the skin left it.
    SkinLayout first;
    first.back = solid(300, 200, qRgb(10, 20, 30));
    first.config = solid(96, 54, qRgb(7, 7, 7));
    first.dateColor = 0x000000FF;
    first.configColor = 0x80000008; // clWindowText
    setTextColor(parts.lbDate, Qt::white);

    WidgetSkinTarget target(window, parts);
    target.applySkinLayout(first);
    order.clear();
    target.addParts(late);
    EXPECT_EQ(late.imConfig->pixmap().toImage(), first.config);
    EXPECT_EQ(late.spConfigMenu->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(parts.lbDate->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(order.isEmpty()) << "the window's shown state is not applied again";

    SkinLayout second = first;
    second.config = solid(96, 54, qRgb(8, 8, 8));
    second.configColor = 0x00A5643E;
    target.applySkinLayout(second);
    EXPECT_EQ(late.imConfig->pixmap().toImage(), second.config);
    EXPECT_EQ(late.spConfigMenu->palette().color(QPalette::WindowText), QColor(62, 100, 165));
}

// Until a page paints, the page view shows the colour of the skin's background under the content
// area, at every skin.
TEST_F(WidgetSkinTargetTest, ThePageViewTakesTheBackgroundsColourUnderTheContentAreaAtEverySkin)
{
    QList<QColor> given;
    parts.pageBackground = [&given](const QColor &colour) { given << colour; };
    parts.nbMain->resize(490, 301);
    WidgetSkinTarget target(window, parts);
    for (const QColor colour : { QColor(27, 34, 51), QColor(Qt::white) }) {
        SkinLayout layout;
        layout.back = solid(512, 460, qRgb(10, 20, 30));
        layout.display = QPoint(11, 130);
        QImage content = solid(490, 301, colour.rgb());
        QPainter(&layout.back).drawImage(layout.display, content);
        target.applySkinLayout(layout);
    }
    EXPECT_EQ(given, QList<QColor>({ QColor(27, 34, 51), QColor(Qt::white) }));
}

// The panels' pictures are shown before any skin is applied (the busy panel while the first page
// loads): each takes its picture's size at every skin, not the size it had when first shown.
TEST_F(WidgetSkinTargetTest, PanelPicturesTakeTheSizeOfEachSkinsPictures)
{
    window.show();
    WidgetSkinTarget target(window, parts);
    for (const QSize size : { QSize(490, 50), QSize(200, 40), QSize(300, 60) }) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        SkinLayout layout;
        layout.back = solid(512, 460, qRgb(10, 20, 30));
        layout.connecting = solid(size.width(), size.height(), qRgb(9, 9, 9));
        layout.config = solid(size.width(), size.height() + 1, qRgb(7, 7, 7));
        layout.progress = solid(size.width() - 1, size.height(), qRgb(5, 5, 5));
        target.applySkinLayout(layout);
        EXPECT_EQ(parts.imConnecting->size(), size);
        EXPECT_EQ(parts.imConfig->size(), size + QSize(0, 1));
        EXPECT_EQ(parts.imProgress->size(), size - QSize(1, 0));
    }
}

TEST_F(WidgetSkinTargetTest, TheOutlineBecomesTheWindowsMask)
{
    window.resize(40, 30);
    WidgetSkinTarget target(window, parts);
    const QRegion shape = QRegion(0, 0, 40, 30) - QRegion(0, 0, 5, 5);
    target.setOutline(shape);
    EXPECT_TRUE((window.mask() ^ shape).isEmpty());

    // Empty: nothing of the window shows (a mask wholly outside it), not the full rectangle.
    target.setOutline(QRegion());
    EXPECT_FALSE(window.mask().isEmpty());
    EXPECT_TRUE(window.mask().intersected(window.rect()).isEmpty());

    // None: the full rectangle again.
    target.setOutline(std::nullopt);
    EXPECT_TRUE(window.mask().isEmpty());
}

// One colour with the key colour cut into it at odd places: the corners, a notch in the top edge,
// a pixel on its own and the right-hand column.
QImage shapedBackground(QRgb colour)
{
    QImage back = solid(61, 41, colour);
    auto key = [&back](int x, int y) { back.setPixel(x, y, OutlineKey); };
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7 - y; ++x) {
            key(x, y);
            key(60 - x, y);
            key(x, 40 - y);
        }
    }
    for (int y = 0; y < 5; ++y)
        for (int x = 27; x < 34; ++x)
            key(x, y);
    key(25, 19);
    for (int y = 11; y < 30; ++y)
        key(60, y);
    return back;
}

// The window at the pixel ratio the test program runs at (CTest runs this case at QT_SCALE_FACTOR
// 1, 1.5 and 2) with a shaped skin: where the mask cuts the window (X11), every pixel inside the
// mask as the window system scales it has the skin's colour, none tinted by the key; where the
// desktop composites (Wayland), every pixel outside it is fully transparent.
TEST_F(WidgetSkinTargetTest, TheKeyColourNeverReachesTheScreenAtThePixelRatio)
{
    const QRgb colour = qRgb(20, 60, 200);
    SkinLayout layout;
    layout.back = shapedBackground(colour);
    // The background alone on a white window.
    QWidget shaped;
    setBackgroundColor(&shaped, Qt::white);
    shaped.resize(layout.back.size());
    SkinWidgets background;
    background.imBack = new QLabel(&shaped);
    WidgetSkinTarget target(shaped, background);
    target.applySkinLayout(layout);
    target.setOutline(regionFromBitmap(layout.back, OutlineKey, OutlineTolerance));
    shaped.show();

    const qreal ratio = shaped.devicePixelRatio();
    SCOPED_TRACE(testing::Message() << "device pixel ratio " << ratio);
    const QRegion onScreen = QTransform::fromScale(ratio, ratio).map(shaped.mask());
    const QImage shown = shaped.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int tinted = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            tinted += onScreen.contains(QPoint(x, y)) && shown.pixel(x, y) != (colour | 0xFF000000u);
    }
    EXPECT_EQ(tinted, 0) << "pixels inside the mask not of the skin's colour";

    const QImage painted = background.imBack->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(painted.size(), shown.size());
    int visibleOutside = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x)
            visibleOutside += !onScreen.contains(QPoint(x, y)) && qAlpha(painted.pixel(x, y)) != 0;
    }
    EXPECT_EQ(visibleOutside, 0) << "pixels outside the mask not transparent";
    // The picture is made for the ratio: nothing scales it on its way to the screen.
    EXPECT_EQ(painted.devicePixelRatio(), ratio);
}

} // namespace
