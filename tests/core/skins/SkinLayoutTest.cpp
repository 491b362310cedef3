// What a skin puts where on the main window, without a window.
#include "core/skins/SkinLayout.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// A picture whose size tells which slot it came from.
QImage marked(int slot)
{
    // Slot 3, for example, gives 13 by 8 pixels, each of the grey qRgb(3, 3, 3). A picture taken
    // from the wrong slot differs in size and in colour.
    QImage image(10 + slot, 5 + slot, QImage::Format_RGB32);
    image.fill(qRgb(slot, slot, slot));
    return image;
}

TEST(SkinLayout, EveryPropertyGoesToItsWindowPart)
{
    TItemsCollectionItem skin;
    for (int slot = 0; slot < TItemsCollectionItem::PictureCount; ++slot)
        skin.setPicture(slot, marked(slot));
    // Slot 2 gets the point (102, 202). The separate ranges for x and y also reveal swapped axes.
    for (int slot = 0; slot < TItemsCollectionItem::PositionCount; ++slot) {
        skin.setPosX(slot, 100 + slot);
        skin.setPosY(slot, 200 + slot);
    }
    // Slot 0 gets 0x00010203 and slot 1 gets 0x00020406, so each colour is a different multiple.
    // The checks at the end repeat the same formula with the named slots.
    for (int slot = 0; slot < TItemsCollectionItem::ColorCount; ++slot)
        skin.setColor(slot, 0x00010203u * (slot + 1));

    const SkinLayout layout = skinLayout(skin);
    EXPECT_EQ(layout.back, marked(SkinPicture::Back));
    // The point (100, 200) is what the loop above gave position slot 0.
    EXPECT_EQ(layout.display, QPoint(100, 200));

    struct ButtonCase
    {
        WindowButton button;
        int normal; // picture slot of the normal picture; S, H, D follow
        int position;
    };
    // Ties each button to its first picture slot and its position slot. The names do not match
    // throughout: Web belongs to Www and Mail to Email.
    for (const ButtonCase &c : {
             ButtonCase { WindowButton::Humour, SkinPicture::HumourN, SkinPosition::Humour },
             ButtonCase { WindowButton::Info, SkinPicture::InfoN, SkinPosition::Info },
             ButtonCase { WindowButton::Web, SkinPicture::WwwN, SkinPosition::Www },
             ButtonCase { WindowButton::Close, SkinPicture::CloseN, SkinPosition::Close },
             ButtonCase { WindowButton::Mail, SkinPicture::EmailN, SkinPosition::Email },
             ButtonCase { WindowButton::Help, SkinPicture::HelpN, SkinPosition::Help },
             ButtonCase { WindowButton::Config, SkinPicture::ConfigN, SkinPosition::Config },
         }) {
        const SkinButtonLayout &b = layout.button(c.button);
        const int which = static_cast<int>(c.button);
        // The four pictures of a button lie in consecutive slots, in the order normal, selected,
        // hot, disabled.
        EXPECT_EQ(b.normal, marked(c.normal)) << which;
        EXPECT_EQ(b.selected, marked(c.normal + 1)) << which;
        EXPECT_EQ(b.hot, marked(c.normal + 2)) << which;
        EXPECT_EQ(b.disabled, marked(c.normal + 3)) << which;
        // The size is that of the normal picture, although the other three have sizes of their own
        // here.
        EXPECT_EQ(b.geometry, QRect(QPoint(100 + c.position, 200 + c.position), marked(c.normal).size()))
            << which;
    }

    EXPECT_EQ(layout.config, marked(SkinPicture::Config));
    EXPECT_EQ(layout.connecting, marked(SkinPicture::Connecting));
    EXPECT_EQ(layout.progress, marked(SkinPicture::Progress));
    EXPECT_EQ(layout.progressPos, QPoint(100 + SkinPosition::Progress, 200 + SkinPosition::Progress));
    EXPECT_EQ(layout.configBack, marked(SkinPicture::ConfigBack));
    EXPECT_EQ(layout.datePos, QPoint(100 + SkinPosition::Date, 200 + SkinPosition::Date));
    EXPECT_EQ(layout.configColor, 0x00010203u * (SkinColor::Config + 1));
    EXPECT_EQ(layout.dateColor, 0x00010203u * (SkinColor::Date + 1));
    EXPECT_EQ(layout.progressBack, 0x00010203u * (SkinColor::ProgressB + 1));
    EXPECT_EQ(layout.progressFore, 0x00010203u * (SkinColor::ProgressF + 1));
}

TEST(SkinLayout, AnEmptyNormalPictureGivesAZeroSizedButtonAtItsPlace)
{
    TItemsCollectionItem skin;
    skin.setPosX(SkinPosition::Email, 5);
    skin.setPosY(SkinPosition::Email, 438);
    // Any picture that is not empty will do; this one is 13 by 8 pixels and shows below that the
    // hot picture does not lend the button its size.
    skin.setPicture(SkinPicture::EmailH, marked(3));
    // The layout is kept: button() answers a reference into it.
    const SkinLayout layout = skinLayout(skin);
    const SkinButtonLayout &mail = layout.button(WindowButton::Mail);
    EXPECT_EQ(mail.geometry.topLeft(), QPoint(5, 438));
    EXPECT_EQ(mail.geometry.size(), QSize(0, 0));
    // The missing picture stays a null image and is not replaced by the hot one.
    EXPECT_TRUE(mail.normal.isNull());
    EXPECT_EQ(mail.hot, marked(3));
}

TEST(SkinLayout, ColourValuesBecomeColours)
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    palette.setColor(QPalette::Highlight, QColor(4, 5, 6));
    // Red is in the lowest byte: 0x3E is 62, 0x64 is 100 and 0xA5 is 165, so the value reads blue,
    // green, red from the top.
    EXPECT_EQ(skinColor(0x00A5643E, palette), QColor(62, 100, 165));
    EXPECT_EQ(skinColor(0x00FFFFFF, palette), QColor(Qt::white));
    // With the top bit set the value names a system colour, which is looked up in the palette
    // passed in.
    EXPECT_EQ(skinColor(0x80000008, palette), QColor(1, 2, 3)) << "clWindowText";
    EXPECT_EQ(skinColor(0x8000000D, palette), QColor(4, 5, 6)) << "clHighlight";
    // No colour means full transparency, so alpha alone is checked.
    EXPECT_EQ(skinColor(0x1FFFFFFF, palette).alpha(), 0) << "clNone";
    // The default colour is the caller's choice, given as the third argument.
    EXPECT_EQ(skinColor(0x20000000, palette, QColor(7, 8, 9)), QColor(7, 8, 9)) << "clDefault";
}

// The page view's colour before a page paints: the background picture's at the content area's centre.
TEST(SkinLayout, TheContentBackgroundIsThePicturesColourUnderTheContentAreasCentre)
{
    QImage back(512, 460, QImage::Format_ARGB32);
    // Everything but the four pixels below is this red, so a sample taken at a wrong spot gives a
    // wrong colour.
    back.fill(qRgb(200, 0, 0));
    back.setPixelColor(QPoint(255, 280), QColor(27, 34, 51));
    back.setPixelColor(QPoint(100, 100), QColor(255, 0, 255));
    back.setPixelColor(QPoint(300, 300), QColor(0, 0, 0, 0));
    back.setPixelColor(QPoint(310, 310), QColor(0, 0, 0, 128));
    // The first area spans x 11 to 500 and y 130 to 430, so its centre is (255, 280), the dark
    // pixel. The second has that pixel as its corner and its centre at (304, 329), which is red.
    // An area of 1 by 1 samples its own pixel. Half transparent black over white leaves 255 - 128
    // = 127.
    const struct
    {
        const char *what;
        QRect area;
        QColor expected;
    } cases[] = {
        { "a dark content area", QRect(11, 130, 490, 301), QColor(27, 34, 51) },
        { "the content area's corner does not count", QRect(255, 280, 100, 100), QColor(200, 0, 0) },
        { "cut away: the key colour", QRect(100, 100, 1, 1), QColor(Qt::white) },
        { "fully transparent", QRect(300, 300, 1, 1), QColor(Qt::white) },
        { "half transparent black laid over white", QRect(310, 310, 1, 1), QColor(127, 127, 127) },
        { "outside the picture", QRect(600, 100, 10, 10), QColor(Qt::white) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(contentBackground(back, c.area), c.expected) << c.what;
    // A null image has no pixel to sample, so white is the answer here too.
    EXPECT_EQ(contentBackground(QImage(), QRect(11, 130, 490, 301)), QColor(Qt::white)) << "no picture";
}

} // namespace
