// What assistive technology learns of the picture button and the link label through Qt's
// accessibility interfaces: role, name, states and the press action.
#include "gui/widgets/AccessibleControls.h"

#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/URLLabel.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace rz;

namespace {

// A missing interface is recorded as a failure but still returned, so the test goes on and a
// caller that needs the pointer has to check it itself. Qt keeps ownership of the interface; it
// must not be deleted here.
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

// A control without an action interface gives an empty list, so a check for the press action
// simply comes out false. The control itself must not be null.
QStringList actions(QAccessibleInterface *control)
{
    QAccessibleActionInterface *act = control->actionInterface();
    return act ? act->actionNames() : QStringList();
}

// One row of the table below: what is set on the button, then what must be read back. Rows are
// filled by position and three fields are plain bools, so a swapped pair would still compile.
struct ButtonCase
{
    const char *name;
    const char *hint;
    const char *accessibleName;
    bool checkable;
    TGraphicButton::TGBState state;
    bool enabled;
    // The accessible name wins over the hint, and the hint stands in when the name is empty:
    // "Pomoc programu" with "Pomoc" gives "Pomoc", while "Pomoc programu" with "" gives "Pomoc
    // programu".
    const char *expectedName;
    // True only for a checkable button in the selected state: "Apply" is selected but not
    // checkable, so it is expected unchecked.
    bool checked;
};

TEST(AccessibleControls, APictureButtonIsANamedPushButtonWithItsStates)
{
    using B = TGraphicButton;
    const std::vector<ButtonCase> cases = {
        { "hint only", "Konfiguracja programu", "", false, B::gbNormal, true, "Konfiguracja programu",
            false },
        { "named, no hint", "", "Humor", true, B::gbNormal, true, "Humor", false },
        { "name before hint", "Pomoc programu", "Pomoc", true, B::gbNormal, true, "Pomoc", false },
        { "selected page button", "Pomoc programu", "", true, B::gbSelected, true, "Pomoc programu", true },
        { "selected, not a page button", "Apply", "", false, B::gbSelected, true, "Apply", false },
        { "hot page button", "", "Informacje", true, B::gbHot, true, "Informacje", false },
        { "disabled", "", "Informacje", true, B::gbNormal, false, "Informacje", false },
        { "nothing to name it", "", "", false, B::gbNormal, true, "", false },
    };
    // Owns the buttons, so one is still freed when a failed ASSERT leaves the test before the
    // delete at the end of the loop.
    QWidget window;
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *button = new TGraphicButton(&window);
        button->setToolTip(QString::fromUtf8(c.hint));
        button->setAccessibleName(QString::fromUtf8(c.accessibleName));
        button->setCheckable(c.checkable);
        button->setState(c.state);
        button->setEnabled(c.enabled);

        QAccessibleInterface *control = accessible(button);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), QAccessible::Button);
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(c.expectedName));
        // The hint names the button; it is not read a second time as its description.
        EXPECT_TRUE(control->text(QAccessible::Description).isEmpty());
        const QAccessible::State state = control->state();
        // The state's flags are one-bit integer fields; the casts let them be compared with the
        // row's bools.
        EXPECT_EQ(bool(state.checkable), c.checkable);
        EXPECT_EQ(bool(state.checked), c.checked);
        EXPECT_EQ(bool(state.disabled), !c.enabled);
        EXPECT_EQ(bool(state.hotTracked), c.state == B::gbHot);
        EXPECT_TRUE(state.focusable);
        // A disabled button must not offer the press action at all.
        EXPECT_EQ(actions(control).contains(QAccessibleActionInterface::pressAction()), c.enabled);
        delete button;
    }
}

TEST(AccessibleControls, ThePressActionClicksAnEnabledButtonFromTheEventLoop)
{
    QWidget window;
    auto *button = new TGraphicButton(&window);
    button->setToolTip(QStringLiteral("Konfiguracja programu"));
    QSignalSpy clicks(button, &TGraphicButton::clicked);
    QAccessibleActionInterface *act = accessible(button)->actionInterface();
    ASSERT_NE(act, nullptr);

    act->doAction(QAccessibleActionInterface::pressAction());
    // An assistive tool's call returns before the click runs: a click may open a modal dialog.
    EXPECT_EQ(clicks.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);

    // The action interface fetched while the button was enabled is used again: a press through it
    // must now do nothing, so the total stays at 1 even after events are processed.
    button->setEnabled(false);
    act->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
}

TEST(AccessibleControls, ALinkLabelIsANamedLinkThatCanBePressed)
{
    QWidget window;
    auto *link = new TURLLabel(QStringLiteral("www.kalmora.pl"), &window);
    QSignalSpy clicks(link, &TURLLabel::clicked);
    QAccessibleInterface *control = accessible(link);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), QAccessible::Link);
    EXPECT_EQ(control->text(QAccessible::Name), QStringLiteral("www.kalmora.pl"));
    EXPECT_TRUE(control->state().linked);
    EXPECT_TRUE(control->state().focusable);
    ASSERT_TRUE(actions(control).contains(QAccessibleActionInterface::pressAction()));

    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);

    // The interface obtained before the change is asked again, so the name has to follow the
    // label's current text.
    link->setText(QStringLiteral("qx@kalmora.pl"));
    EXPECT_EQ(control->text(QAccessible::Name), QStringLiteral("qx@kalmora.pl"));
    link->setEnabled(false);
    EXPECT_FALSE(actions(control).contains(QAccessibleActionInterface::pressAction()));
}

} // namespace
