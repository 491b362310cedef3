/*
 * Drives a TGraphicButton with pointer, key and focus events and checks its state, its clicks, its
 * size and the pixels it draws. Tables list the steps of a case, run() turns them into events, and
 * shownAt() reads the outcome from a picture of the host window. The pictures are single colours
 * looked up by letter in pictureColour(), so one pixel tells which of them was drawn, or that none
 * was. The cases of a table share one button, so a held press, the hover and the enabling have to
 * be undone between them.
 */
#include "gui/widgets/GraphicButton.h"

#include "PointerEvents.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using rz::TGraphicButton;
using namespace rz::test;

namespace {

// Must differ from the four picture colours, or an undrawn button could not be told from a drawn
// one.
const QColor Backdrop(255, 255, 0);

// A letter without a picture gives the backdrop, so a case that expects '-' expects the button to
// draw nothing.
QColor pictureColour(char picture)
{
    switch (picture) {
    case 'N':
        return QColor(255, 0, 0);
    case 'S':
        return QColor(0, 255, 0);
    case 'H':
        return QColor(0, 0, 255);
    case 'D':
        return QColor(128, 128, 128);
    }
    return Backdrop;
}

QPixmap solid(const QColor &colour, int width = 20, int height = 20)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

enum class Act
{
    Enter,
    Leave,
    Press,
    PressRight,
    Release,
    ReleaseRight,
    DoubleClick,
    Disable,
    Enable
};

// The point matters to presses, releases and double clicks, while the other acts ignore it. It is
// in the button's coordinates and defaults to a place well inside the 20 x 20 button.
struct Step
{
    Act act;
    QPointF at = QPointF(5, 5);
};

// A 20 x 20 button on a yellow window, so uncovered pixels of the button show yellow.
class GraphicButtonTest : public ::testing::Test
{
protected:
    GraphicButtonTest()
    {
        m_host.resize(100, 100);
        QPalette colours = m_host.palette();
        colours.setColor(QPalette::Window, Backdrop);
        m_host.setPalette(colours);
        m_host.setAutoFillBackground(true);
        // The host window owns the button and deletes it, so the fixture keeps a plain pointer.
        m_button = new TGraphicButton(&m_host);
        m_button->move(10, 10);
    }

    // Gives the button the pictures whose letters are listed, as skin code does.
    void givePictures(const char *letters)
    {
        // A letter that is not listed passes a null pixmap, which takes away the picture an
        // earlier case gave. The size is set by hand afterwards because setPictures() leaves it as
        // it was.
        const QString have = QString::fromLatin1(letters);
        auto picture
            = [&](char letter) { return have.contains(letter) ? solid(pictureColour(letter)) : QPixmap(); };
        m_button->setPictures(picture('N'), picture('S'), picture('H'), picture('D'));
        m_button->resize(20, 20);
    }

    // Plays the steps in order on the shared button without resetting anything, so each step meets
    // the state the one before it left.
    void run(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            switch (step.act) {
            case Act::Enter:
                enter(m_button);
                break;
            case Act::Leave:
                leave(m_button);
                break;
            case Act::Press:
                press(m_button, step.at);
                break;
            case Act::PressRight:
                // The last argument names the left button while a left press is still held, so a
                // right press during a left one is told apart from a right press alone.
                press(m_button, step.at, Qt::RightButton,
                    m_button->isPressed() ? Qt::LeftButton : Qt::NoButton);
                break;
            case Act::Release:
                release(m_button, step.at);
                break;
            case Act::ReleaseRight:
                release(m_button, step.at, Qt::RightButton);
                break;
            case Act::DoubleClick:
                doubleClick(m_button, step.at);
                break;
            case Act::Disable:
                m_button->setEnabled(false);
                break;
            case Act::Enable:
                m_button->setEnabled(true);
                break;
            }
        }
    }

    // Colour the window shows at a point of the button, in the button's coordinates.
    QColor shownAt(QPoint at) { return m_host.grab().toImage().pixelColor(m_button->mapToParent(at)); }

    QWidget m_host;
    TGraphicButton *m_button;
};

TEST_F(GraphicButtonTest, NewButtonIsDefaultSizeAtOriginAndDrawsNothing)
{
    // A second button, at the origin of the same window. The point (12, 12) lies inside its 25 x
    // 25 square and also inside the fixture's own button at (10, 10), which has no pictures
    // either, so yellow shows through both.
    TGraphicButton button(&m_host);
    EXPECT_EQ(button.geometry(), QRect(0, 0, 25, 25));
    EXPECT_EQ(button.state(), TGraphicButton::gbNormal);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(m_host.grab().toImage().pixelColor(12, 12), Backdrop);
}

// One row: the pictures given, the state set before the steps, and what is expected after them.
// The picture shown is checked apart from the state because the two can differ: a disabled
// selected button stays gbSelected yet draws 'D'.
struct StateCase
{
    const char *name;
    const char *pictures;
    TGraphicButton::TGBState start;
    std::vector<Step> steps;
    TGraphicButton::TGBState state;
    char shown;
    bool pressed = false;
};

TEST_F(GraphicButtonTest, StateAndPictureFollowPointerAndOwner)
{
    using B = TGraphicButton;
    // Hovering changes a normal button to hot if there is a hot picture, and a selected one stays
    // selected. Leaving goes back to normal if there is a normal picture: with "SH" the button
    // enters as gbHot, finds no 'N' on leaving and stays hot. Disabling changes the drawing and
    // not the state, and without a 'D' picture not even the drawing.
    const std::vector<StateCase> cases = {
        { "normal", "NSHD", B::gbNormal, {}, B::gbNormal, 'N' },
        { "selected", "NSHD", B::gbSelected, {}, B::gbSelected, 'S' },
        { "hovered", "NSHD", B::gbNormal, { { Act::Enter } }, B::gbHot, 'H' },
        { "hovered then left", "NSHD", B::gbNormal, { { Act::Enter }, { Act::Leave } }, B::gbNormal, 'N' },
        { "hovered without hot picture", "NSD", B::gbNormal, { { Act::Enter } }, B::gbNormal, 'N' },
        { "hot without normal picture stays hot", "SH", B::gbNormal, { { Act::Enter }, { Act::Leave } },
            B::gbHot, 'H' },
        { "selected and hovered", "NSHD", B::gbSelected, { { Act::Enter } }, B::gbSelected, 'S' },
        { "selected, hovered and left", "NSHD", B::gbSelected, { { Act::Enter }, { Act::Leave } },
            B::gbSelected, 'S' },
        { "disabled without disabled picture", "NSH", B::gbNormal, { { Act::Disable } }, B::gbNormal, 'N' },
        { "disabled selected without disabled picture", "NSH", B::gbSelected, { { Act::Disable } },
            B::gbSelected, 'S' },
        { "disabled hot without disabled picture", "NSH", B::gbNormal, { { Act::Enter }, { Act::Disable } },
            B::gbHot, 'H' },
        { "disabled with disabled picture", "NSHD", B::gbNormal, { { Act::Disable } }, B::gbNormal, 'D' },
        { "disabled selected with disabled picture", "NSHD", B::gbSelected, { { Act::Disable } },
            B::gbSelected, 'D' },
        { "disabled hot with disabled picture", "NSHD", B::gbNormal, { { Act::Enter }, { Act::Disable } },
            B::gbHot, 'D' },
        { "enabled again", "NSHD", B::gbNormal, { { Act::Disable }, { Act::Enable } }, B::gbNormal, 'N' },
        { "leaving while pressed", "NSHD", B::gbNormal, { { Act::Enter }, { Act::Press }, { Act::Leave } },
            B::gbNormal, 'N', true },
        { "pressed, left and released outside", "NSHD", B::gbNormal,
            { { Act::Enter }, { Act::Press }, { Act::Leave }, { Act::Release, QPointF(30, 5) } }, B::gbNormal,
            'N' },
        { "right button on a hot button", "NSHD", B::gbNormal,
            { { Act::Enter }, { Act::PressRight }, { Act::ReleaseRight } }, B::gbHot, 'H' },
        { "no pictures", "", B::gbNormal, { { Act::Enter } }, B::gbNormal, '-' },
        { "no pictures, selected", "", B::gbSelected, {}, B::gbSelected, '-' },
    };
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        givePictures(c.pictures);
        m_button->setState(c.start);
        run(c.steps);
        EXPECT_EQ(m_button->state(), c.state);
        EXPECT_EQ(m_button->isPressed(), c.pressed);
        // The middle of the button, which a 20 x 20 picture covers.
        EXPECT_EQ(shownAt(QPoint(10, 10)), pictureColour(c.shown));

        // Puts the shared button back for the next case. The release lies outside, so it ends a
        // press the case left held without making a click.
        release(m_button, QPointF(-5, -5));
        leave(m_button);
        m_button->setEnabled(true);
    }
}

// One row: the steps, how many clicks they make in total, and whether the button is still held
// down at the end.
struct ClickCase
{
    const char *name;
    std::vector<Step> steps;
    int clicks;
    bool pressed = false;
};

TEST_F(GraphicButtonTest, ClickNeedsLeftPressReleasedInside)
{
    // The inside of a 20 x 20 button runs from 0 to 19 on both axes, so releases at 19 click and
    // those at 20 or -1 do not. A right release also completes a left press, yet a right click in
    // the middle of a left one still gives one click and not two, as a press is used up once.
    // Disabling has to drop a held press, or the right release in the last case would complete it.
    const std::vector<ClickCase> cases = {
        { "left press and release", { { Act::Press }, { Act::Release } }, 1 },
        { "only pressed", { { Act::Press } }, 0, true },
        { "released on the last pixel", { { Act::Press }, { Act::Release, QPointF(19, 19) } }, 1 },
        { "released on the first pixel", { { Act::Press }, { Act::Release, QPointF(0, 0) } }, 1 },
        { "released one pixel right", { { Act::Press }, { Act::Release, QPointF(20, 5) } }, 0 },
        { "released one pixel below", { { Act::Press }, { Act::Release, QPointF(5, 20) } }, 0 },
        { "released one pixel left", { { Act::Press }, { Act::Release, QPointF(-1, 5) } }, 0 },
        { "released one pixel above", { { Act::Press }, { Act::Release, QPointF(5, -1) } }, 0 },
        { "moved out and back before release",
            { { Act::Press }, { Act::Leave }, { Act::Enter }, { Act::Release } }, 1 },
        { "released outside, then again inside",
            { { Act::Press }, { Act::Release, QPointF(40, 40) }, { Act::Release } }, 0 },
        { "double click", { { Act::DoubleClick } }, 2 },
        { "right press and release", { { Act::PressRight }, { Act::ReleaseRight } }, 0 },
        { "left press, right release", { { Act::Press }, { Act::ReleaseRight } }, 1 },
        { "left press, right press and release, left release",
            { { Act::Press }, { Act::PressRight }, { Act::ReleaseRight }, { Act::Release } }, 1 },
        { "release without press", { { Act::Release } }, 0 },
        { "disabled", { { Act::Disable }, { Act::Press }, { Act::Release } }, 0 },
        { "disabled while held, right click after",
            { { Act::Press }, { Act::Disable }, { Act::Enable }, { Act::PressRight }, { Act::ReleaseRight } },
            0 },
    };
    for (const ClickCase &c : cases) {
        SCOPED_TRACE(c.name);
        givePictures("NSHD");
        // A new spy for each case starts from zero. The count is read before the tidying release
        // below, so that release has no part in it.
        QSignalSpy clicks(m_button, &TGraphicButton::clicked);
        run(c.steps);
        EXPECT_EQ(clicks.count(), c.clicks);
        EXPECT_EQ(m_button->isPressed(), c.pressed);

        release(m_button, QPointF(-5, -5));
        m_button->setEnabled(true);
    }
}

TEST_F(GraphicButtonTest, ClickThroughTheWindowSystem)
{
    // The other click tests hand events to the button directly. Here QTest sends them through the
    // shown window, so the window has to be exposed first; of the two clicks only the left one
    // counts.
    givePictures("NSHD");
    m_host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    QSignalSpy clicks(m_button, &TGraphicButton::clicked);
    QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(m_button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
}

// The setter is a picture's letter, or 'A' for setPictures() with the same picture four times.
struct SizeCase
{
    const char *name;
    char setter;
    QSize picture;
    QSize expected;
};

TEST_F(GraphicButtonTest, OnlyNormalPictureResizesAndPlaceStays)
{
    const std::vector<SizeCase> cases = {
        { "normal picture", 'N', QSize(24, 21), QSize(24, 21) },
        { "empty normal picture", 'N', QSize(), QSize(25, 25) },
        { "normal picture without height", 'N', QSize(24, 0), QSize(25, 25) },
        { "selected picture", 'S', QSize(40, 40), QSize(33, 17) },
        { "hot picture", 'H', QSize(40, 40), QSize(33, 17) },
        { "disabled picture", 'D', QSize(40, 40), QSize(33, 17) },
        { "all four without resizing", 'A', QSize(40, 40), QSize(33, 17) },
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The starting size 33 x 17 differs from the pictures' sizes and from the default 25 x 25,
        // so the outcome shows whether the button kept its size, took the picture's or fell back
        // to the default.
        m_button->setGeometry(7, 9, 33, 17);
        // QSize::isEmpty() holds when either side is zero or less, so both QSize() and 24 x 0
        // become a null pixmap.
        const QPixmap picture
            = c.picture.isEmpty() ? QPixmap() : solid(Qt::red, c.picture.width(), c.picture.height());
        switch (c.setter) {
        case 'N':
            m_button->setPictureN(picture);
            break;
        case 'S':
            m_button->setPictureS(picture);
            break;
        case 'H':
            m_button->setPictureH(picture);
            break;
        case 'D':
            m_button->setPictureD(picture);
            break;
        default:
            m_button->setPictures(picture, picture, picture, picture);
        }
        EXPECT_EQ(m_button->geometry(), QRect(QPoint(7, 9), c.expected));
    }
}

TEST_F(GraphicButtonTest, PictureIsDrawnAtItsOwnSizeFromTheCorner)
{
    // A 10 x 10 picture covers pixels 0 to 9 of the larger button, so (9, 9) is red and (10, 10)
    // is still backdrop: the picture is neither stretched nor centred.
    m_button->setPictures(solid(pictureColour('N'), 10, 10), {}, {}, {});
    m_button->resize(20, 20);
    EXPECT_EQ(shownAt(QPoint(9, 9)), pictureColour('N'));
    EXPECT_EQ(shownAt(QPoint(10, 10)), Backdrop);

    // The button is still 20 x 20, as setPictures() does not resize it, so the 30 x 30 picture
    // must be cut off after pixel 19.
    m_button->setPictures(solid(pictureColour('N'), 30, 30), {}, {}, {});
    EXPECT_EQ(shownAt(QPoint(19, 19)), pictureColour('N'));
    EXPECT_EQ(shownAt(QPoint(20, 20)), Backdrop);
}

} // namespace

namespace {

// One row: the key, whether the event is marked as a repeat of a held key, whether the button is
// enabled, and the clicks expected.
struct KeyCase
{
    const char *name;
    int key;
    bool autoRepeat;
    bool enabled;
    int clicks;
};

TEST_F(GraphicButtonTest, SpaceAndEnterPressTheFocusedButton)
{
    const std::vector<KeyCase> cases = {
        { "space", Qt::Key_Space, false, true, 1 },
        { "return", Qt::Key_Return, false, true, 1 },
        { "keypad enter", Qt::Key_Enter, false, true, 1 },
        { "held space repeating", Qt::Key_Space, true, true, 0 },
        { "another key", Qt::Key_A, false, true, 0 },
        { "disabled", Qt::Key_Space, false, false, 0 },
    };
    givePictures("NSHD");
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_button->setEnabled(c.enabled);
        QSignalSpy clicks(m_button, &TGraphicButton::clicked);
        // The event is built by hand to set the auto-repeat flag, and it goes straight to the
        // button, so neither a shown window nor the focus is needed. A repeat must not click, or
        // holding space would click again and again.
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), c.autoRepeat);
        QCoreApplication::sendEvent(m_button, &key);
        EXPECT_EQ(clicks.count(), c.clicks);
        m_button->setEnabled(true);
    }
}

TEST_F(GraphicButtonTest, TabReachesTheButtonAndOnlyFocusByKeyboardIsDrawn)
{
    givePictures("NSHD");
    // Made after the button and so behind it in the tab order; Tab from this field reaches the
    // button by wrapping round to the start.
    auto *before = new QLineEdit(&m_host);
    before->move(50, 50);
    m_host.show();
    m_host.activateWindow();
    // Widgets get the keyboard focus only in an active window, so the focus checks below would
    // mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    EXPECT_EQ(m_button->focusPolicy(), Qt::TabFocus);
    const QColor picture = pictureColour('N');

    // A left press gives the focus, as it always did, and draws nothing more.
    press(m_button, QPointF(5, 5));
    release(m_button, QPointF(5, 5));
    EXPECT_TRUE(m_button->hasFocus());
    EXPECT_FALSE(m_button->showsFocusFrame());
    EXPECT_EQ(shownAt(QPoint(0, 0)), picture);
    EXPECT_EQ(shownAt(QPoint(10, 10)), picture);

    // Tab brings it there from the field before: a frame around the edge, the picture inside.
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(m_button->hasFocus());
    EXPECT_TRUE(m_button->showsFocusFrame());
    // The frame may put either white or black on the corner pixel, so both are accepted; the
    // picture's red is not.
    const QColor corner = shownAt(QPoint(0, 0));
    EXPECT_TRUE(corner == Qt::white || corner == Qt::black) << corner.name().toStdString();
    EXPECT_EQ(shownAt(QPoint(10, 10)), picture);

    // Focus that leaves and comes back with the window keeps being drawn; a mouse press ends it.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(m_button, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(m_button, &in);
    EXPECT_TRUE(m_button->showsFocusFrame());
    // The button already has the focus, so this press brings no new focus event and has to end the
    // frame by itself.
    press(m_button, QPointF(5, 5));
    release(m_button, QPointF(5, 5));
    EXPECT_FALSE(m_button->showsFocusFrame());
    EXPECT_EQ(shownAt(QPoint(0, 0)), picture);
}

} // namespace
