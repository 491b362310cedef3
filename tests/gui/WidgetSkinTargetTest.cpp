// A skin put onto real widgets: pictures, places and sizes, colours, and the window's mask.
#include "gui/WidgetSkinTarget.h"

#include "gui/GraphicButton.h"
#include "gui/WidgetHelpers.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// Each picture in a layout gets its own colour, so one put in the wrong place fails the
// comparison. QImage compares the format too, and these opaque RGB32 images keep theirs on the way
// through a QPixmap.
QImage solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class WidgetSkinTargetTest : public testing::Test
{
protected:
    // Every widget is a child of the window, which deletes it; parts holds plain pointers.
    // imConfig is not set here, as its label is made later in the test of added parts.
    WidgetSkinTargetTest()
    {
        parts.imBack = new QLabel(&window);
        parts.nbMain = new QStackedWidget(&window);
        for (auto &button : parts.buttons)
            button = new TGraphicButton(&window);
        parts.imProgress = new QLabel(&window);
        parts.lbDate = new QLabel(QStringLiteral("dziś"), &window);
        parts.spConfigMenu = new QWidget(&window);
        parts.imConfigBack = new QLabel(&window);
        parts.pbProgress = new QProgressBar(&window);
        // The hook notes the background's size at the moment it is called, so the record shows
        // both how often it ran and whether the background was already in place.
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
    // The disabled picture is 10 x 10 on a 98 x 25 button, which shows that the size comes from
    // the layout's geometry and not from whichever picture is set.
    humour.disabled = solid(10, 10, qRgb(4, 4, 4));
    humour.geometry = QRect(303, 101, 98, 25);
    layout.buttons[static_cast<int>(WindowButton::Mail)].geometry = QRect(5, 438, 0, 0);
    layout.progress = solid(232, 61, qRgb(5, 5, 5));
    layout.progressPos = QPoint(129, 137);
    // Colours are stored with red in the lowest byte. 0x00F7F0EB has red EB = 235, green F0 = 240
    // and blue F7 = 247, which is the QColor(235, 240, 247) expected below.
    layout.progressBack = 0x00F7F0EB;
    layout.progressFore = 0x00CEA996;
    layout.datePos = QPoint(10, 102);
    layout.dateColor = 0x00FFFFFF;
    layout.configColor = 0x00A5643E;
    layout.configBack = solid(320, 240, qRgb(6, 6, 6));

    WidgetSkinTarget target(window, parts);
    target.applySkinLayout(layout);

    // The layout gives the background no position: it goes to the corner at the size of its
    // picture.
    EXPECT_EQ(parts.imBack->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(parts.imBack->pixmap().toImage(), layout.back);
    // One entry only, and with the new size: the hook ran once, when the background had already
    // been resized.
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

    EXPECT_EQ(parts.imProgress->pos(), QPoint(129, 137));
    EXPECT_EQ(parts.imProgress->pixmap().toImage(), layout.progress);
    // The back colour goes to the palette's Base and the fore colour to Highlight: 0x00CEA996 is
    // red 96 = 150, green A9 = 169, blue CE = 206.
    EXPECT_EQ(parts.pbProgress->palette().color(QPalette::Base), QColor(235, 240, 247));
    EXPECT_EQ(parts.pbProgress->palette().color(QPalette::Highlight), QColor(150, 169, 206));
    EXPECT_EQ(parts.lbDate->pos(), QPoint(10, 102));
    EXPECT_EQ(parts.lbDate->palette().color(QPalette::WindowText), QColor(Qt::white));
    // 0x00A5643E read from the low byte up: 3E = 62, 64 = 100, A5 = 165.
    EXPECT_EQ(parts.spConfigMenu->palette().color(QPalette::WindowText), QColor(62, 100, 165));
    EXPECT_EQ(parts.imConfigBack->pixmap().toImage(), layout.configBack);
}

// The configuration page is made when first opened, long after the skin went on: its parts get the
// applied skin as if they had been there, and every skin after it, without the window being laid
// out again.
TEST_F(WidgetSkinTargetTest, PartsAddedLaterTakeTheAppliedSkinAndTheNextOnes)
{
    // Only two members are filled in, so the target has to cope with parts that are not there,
    // both here and in the window's own set.
    SkinWidgets late;
    late.imConfig = new QLabel(&window);
    // The menu line moves from the first set to the late one, so only addParts() can bring the
    // colour to it.
    late.spConfigMenu = parts.spConfigMenu;
    parts.spConfigMenu = nullptr;
    // The menu line's colour is the system's window text colour, read from the date label as it
    // was when the skin was applied (white) and not as the skin left it.
    SkinLayout first;
    first.back = solid(300, 200, qRgb(10, 20, 30));
    first.config = solid(96, 54, qRgb(7, 7, 7));
    // Red in the low byte. The skin turns the date label red, which makes its colour before the
    // skin, white, distinguishable from the one after it.
    first.dateColor = 0x000000FF;
    first.configColor = 0x80000008; // clWindowText
    // Must come before applySkinLayout(), which is when the label's colour is read.
    setTextColor(parts.lbDate, Qt::white);

    WidgetSkinTarget target(window, parts);
    target.applySkinLayout(first);
    // Applying the skin has already made an entry. Clearing it lets the check below see only what
    // addParts() does.
    order.clear();
    target.addParts(late);
    EXPECT_EQ(late.imConfig->pixmap().toImage(), first.config);
    EXPECT_EQ(late.spConfigMenu->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(parts.lbDate->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(order.isEmpty()) << "the window's shown state is not applied again";

    // Only the configuration picture and colour differ from the first skin. The menu line goes
    // from a system colour to a fixed one, so a remembered white would show.
    SkinLayout second = first;
    second.config = solid(96, 54, qRgb(8, 8, 8));
    second.configColor = 0x00A5643E;
    target.applySkinLayout(second);
    EXPECT_EQ(late.imConfig->pixmap().toImage(), second.config);
    EXPECT_EQ(late.spConfigMenu->palette().color(QPalette::WindowText), QColor(62, 100, 165));
}

TEST_F(WidgetSkinTargetTest, TheOutlineBecomesTheWindowsMask)
{
    // The size is fixed first because the masks are compared with the window's rectangle. The
    // shape is that rectangle without its top left 5 x 5 corner.
    window.resize(40, 30);
    WidgetSkinTarget target(window, parts);
    const QRegion shape = QRegion(0, 0, 40, 30) - QRegion(0, 0, 5, 5);
    target.setOutline(shape);
    // The exclusive or of two regions is empty only when they cover the same points.
    EXPECT_TRUE((window.mask() ^ shape).isEmpty());

    // Empty: nothing of the window shows (a mask wholly outside it), not the full rectangle.
    target.setOutline(QRegion());
    // In Qt an empty mask() means that no mask is set and the whole window shows. An empty outline
    // therefore needs a mask that is not empty but lies outside the window.
    EXPECT_FALSE(window.mask().isEmpty());
    EXPECT_TRUE(window.mask().intersected(window.rect()).isEmpty());

    // None: the full rectangle again.
    target.setOutline(std::nullopt);
    // Here the empty mask() is wanted: nullopt removes the mask, unlike the empty region above.
    EXPECT_TRUE(window.mask().isEmpty());
}

} // namespace
