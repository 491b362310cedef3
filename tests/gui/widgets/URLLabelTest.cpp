/*
 * Checks a clickable text label: its colours and underline while the pointer is over it, its
 * cursor, and the clicks it reports for mouse and keyboard. Hovering is simulated with enter() and
 * leave(), and the outcome is read from the label's palette and font and, in one test, from its
 * drawn pixels. The fixture's label has its own colours and font, while the tests that need a new
 * label or a real window with focus make their own.
 */
#include "gui/widgets/URLLabel.h"

#include "PointerEvents.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using rz::TURLLabel;
using namespace rz::test;

namespace {

const QColor Grey(0x6B, 0x6B, 0x6B);
const QColor Red(255, 0, 0);

// The colour the label's text is drawn in.
QColor textColour(const TURLLabel &label)
{
    return label.palette().color(label.foregroundRole());
}

// A label set up as the program's windows set theirs: grey, red while hovered, bold.
class URLLabelTest : public ::testing::Test
{
protected:
    URLLabelTest()
        : m_label(QStringLiteral("Pobierz dodatkowe powłoki"))
    {
        // The font is set before adjustSize(), which takes the size from it. Without a layout
        // nothing else would resize the label, and a grab could cut the text off.
        QFont bold = m_label.font();
        bold.setBold(true);
        bold.setPixelSize(20);
        m_label.setFont(bold);
        m_label.setColorCold(Grey);
        m_label.setColorHot(Red);
        m_label.adjustSize();
    }

    // Longest horizontal run of pixels in exactly this colour: an underline spans the whole text.
    int longestRun(const QColor &colour)
    {
        const QImage image = m_label.grab().toImage();
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                // Only an exact match counts, so the blended pixels at a letter's edge end a run.
                // A row with two matching pixels, a gap and three more gives 2, 0, then 3, and 3
                // is kept.
                run = image.pixelColor(x, y) == colour ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

    TURLLabel m_label;
};

TEST(URLLabel, NewLabelKeepsItsTextColourUntilFirstLeave)
{
    // The inherited green is neither the cold nor the hot default, so the three can be told apart.
    // The label shows green until it is hovered, and the first leave puts the cold black there
    // instead of the green.
    const QColor windowText(0, 128, 0);
    QWidget window;
    QPalette colours = window.palette();
    colours.setColor(QPalette::WindowText, windowText);
    window.setPalette(colours);
    TURLLabel label(QStringLiteral("www"), &window);

    EXPECT_EQ(textColour(label), windowText);
    EXPECT_EQ(label.colorCold(), QColor(0, 0, 0));
    EXPECT_EQ(label.colorHot(), QColor(0, 135, 255));
    EXPECT_TRUE(label.underlineHot());
    EXPECT_TRUE(label.address().isEmpty());

    enter(&label);
    EXPECT_EQ(textColour(label), QColor(0, 135, 255));
    leave(&label);
    EXPECT_EQ(textColour(label), QColor(0, 0, 0));
}

TEST_F(URLLabelTest, ColdColourAppliesAtOnce)
{
    EXPECT_EQ(textColour(m_label), Grey);
    m_label.setColorCold(Qt::blue);
    EXPECT_EQ(textColour(m_label), QColor(Qt::blue));
    // The pointer is not over the label, so a new hot colour must leave the drawn one alone.
    m_label.setColorHot(Qt::green);
    EXPECT_EQ(textColour(m_label), QColor(Qt::blue));
}

// One row: whether hovering should underline, and whether the font was underlined before the
// pointer came.
struct HoverCase
{
    const char *name;
    bool underlineHot;
    bool underlinedBefore;
};

TEST_F(URLLabelTest, HoverColoursAndUnderlinesThenRestores)
{
    const std::vector<HoverCase> cases = {
        { "underlined while hot, plain before", true, false },
        { "underlined while hot, underlined before", true, true },
        { "plain while hot, underlined before", false, true },
        { "plain while hot, plain before", false, false },
    };
    for (const HoverCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFont lettering = m_label.font();
        lettering.setUnderline(c.underlinedBefore);
        // The font is changed while the label is not hovered, so this is the underline that
        // leaving must bring back.
        m_label.setFont(lettering);
        m_label.setUnderlineHot(c.underlineHot);

        enter(&m_label);
        EXPECT_EQ(textColour(m_label), Red);
        // Hovering sets the underline to the option's value in both directions: with it off, a
        // font that was underlined loses its line until the pointer leaves. The bold lettering has
        // to survive the change.
        EXPECT_EQ(m_label.font().underline(), c.underlineHot);
        EXPECT_TRUE(m_label.font().bold());

        leave(&m_label);
        EXPECT_EQ(textColour(m_label), Grey);
        EXPECT_EQ(m_label.font().underline(), c.underlinedBefore);
    }
}

TEST_F(URLLabelTest, DrawsHotUnderlinedTextWhileHovered)
{
    // Strokes of letters give short runs and an underline gives one about as long as the text. For
    // a text 250 pixels wide, plain lettering must stay below 125 and an underlined one must
    // exceed 225, which leaves some room at the ends.
    const int textWidth = m_label.fontMetrics().horizontalAdvance(m_label.text());
    EXPECT_GT(longestRun(Grey), 0);
    EXPECT_LT(longestRun(Grey), textWidth / 2);
    EXPECT_EQ(longestRun(Red), 0);

    enter(&m_label);
    EXPECT_GT(longestRun(Red), textWidth * 9 / 10);

    leave(&m_label);
    EXPECT_EQ(longestRun(Red), 0);
    EXPECT_LT(longestRun(Grey), textWidth / 2);
}

TEST_F(URLLabelTest, ShowsHandCursor)
{
    EXPECT_EQ(m_label.cursor().shape(), Qt::PointingHandCursor);
}

// One row: the button used for both the press and the release, where it is released, and the
// clicks expected.
struct LabelClickCase
{
    const char *name;
    Qt::MouseButton button;
    QPointF releaseAt;
    int clicks;
};

TEST_F(URLLabelTest, ClickNeedsLeftPressReleasedInside)
{
    const QPointF inside(3, 3);
    // Pixels run from 0 to width - 1, so a release at x = width is the first one outside on the
    // right.
    const std::vector<LabelClickCase> cases = {
        { "left inside", Qt::LeftButton, inside, 1 },
        { "left released outside", Qt::LeftButton, QPointF(m_label.width(), 3), 0 },
        { "right inside", Qt::RightButton, inside, 0 },
    };
    for (const LabelClickCase &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy clicks(&m_label, &TURLLabel::clicked);
        press(&m_label, inside, c.button);
        release(&m_label, c.releaseAt, c.button);
        EXPECT_EQ(clicks.count(), c.clicks);
    }

    // Both presses of a double click count, so quick clicking loses none.
    QSignalSpy clicks(&m_label, &TURLLabel::clicked);
    doubleClick(&m_label, inside);
    EXPECT_EQ(clicks.count(), 2);
}

} // namespace

namespace {

TEST(URLLabel, TabReachesTheLinkAndSpaceOrEnterFollowIt)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *link = new TURLLabel(QStringLiteral("www.kalmora.pl"), &window);
    link->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(link->focusPolicy(), Qt::TabFocus);

    // The pointer does not take the focus, as before.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(link->hasFocus());

    // The field was made first, so Tab leads from it to the link.
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    QSignalSpy clicks(link, &TURLLabel::clicked);
    // One spy counts all four keys. The total of three leaves no click for the letter, provided
    // the other three give one each.
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A })
        QTest::keyClick(link, key);
    EXPECT_EQ(clicks.count(), 3);
}

} // namespace
