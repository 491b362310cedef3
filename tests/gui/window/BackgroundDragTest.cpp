// Moving the borderless window by its background: which pointer steps ask the window manager for
// the move, with events sent as the window system delivers them (to the widget under the pointer,
// or the one that holds the mouse, and on to the window when the widget leaves them).
#include "gui/window/BackgroundDrag.h"

#include "PointerEvents.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace rz {
namespace {

// One pointer event: its type, the button that changed, the buttons held, and how far from the
// press it happens, in drag distances.
struct Action
{
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    double distance = 0;
};

const Action Press { QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton };
const Action Release { QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton };
// The second press of a double click.
const Action SecondPress { QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton };
const Action RightPress { QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton };
Action moveHeld(double distance, Qt::MouseButtons held = Qt::LeftButton)
{
    return { QEvent::MouseMove, Qt::NoButton, held, distance };
}

TEST(BackgroundDragTest, OnlyALeftDragOfTheDragDistanceOnTheBackgroundMovesTheWindowOnce)
{
    struct Case
    {
        const char *name;
        bool onControl; // the press lands on a push button instead of the background
        std::vector<Action> actions;
        int moves;
    };
    const Case cases[] = {
        { "a press and a drag just short of the distance", false, { Press, moveHeld(0.5), Release }, 0 },
        { "a drag of the distance, then on", false, { Press, moveHeld(0.5), moveHeld(1), moveHeld(3) }, 1 },
        { "a tap, then the pointer goes on", false, { Press, Release, moveHeld(3, {}), moveHeld(5) }, 0 },
        { "the right button dragged", false, { RightPress, moveHeld(3, Qt::RightButton) }, 0 },
        { "a double click's second press dragged", false, { Press, Release, SecondPress, moveHeld(2) }, 1 },
        { "a drag that starts on a control", true, { Press, moveHeld(3) }, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 200);
        auto *background = new QLabel(&window);
        background->setGeometry(0, 0, 200, 200);
        auto *control = new QPushButton(&window);
        control->setGeometry(150, 150, 40, 40);
        BackgroundDrag drag(window);
        int moves = 0;
        QObject::connect(&drag, &BackgroundDrag::moveStarted, [&moves] { ++moves; });

        QWidget *target = c.onControl ? static_cast<QWidget *>(control) : background;
        const QPointF start(10, 10);
        const double unit = QApplication::startDragDistance();
        for (const Action &a : c.actions)
            test::sendMouse(target, a.type, start + QPointF(a.distance * unit, 0), a.button, a.held);
        EXPECT_EQ(moves, c.moves);
    }
}

} // namespace
} // namespace rz
