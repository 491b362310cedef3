// Where the small dialogs open: inside the main window where the window system places windows
// itself (Wayland), modal there all the same; as windows of their own beside it elsewhere.
#include "gui/dialogs/DialogPlacement.h"

#include "Children.h"
#include "gui/dialogs/CalendarEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace rz;

namespace {

TEST(DialogPlacementTest, InsideTheMainWindowTheDialogSitsAtItsPlaceAndIsModal)
{
    QWidget mainWindow;
    mainWindow.resize(512, 460);
    auto *behind = new QPushButton(QStringLiteral("Humor"), &mainWindow);
    behind->setGeometry(303, 101, 98, 25);
    int clicked = 0;
    QObject::connect(behind, &QPushButton::clicked, [&clicked] { ++clicked; });
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    // Made as the program makes it: a window of its own with the main window as its parent.
    TfrmCalendar editor(&mainWindow);
    editor.prepareAdd(QDate(2026, 3, 5));
    placeDialog(editor, mainWindow, { 112, 172 }, true);
    const QPoint behindCentre = behind->geometry().center();
    bool looked = false;
    QTimer::singleShot(0, [&] {
        looked = true;
        EXPECT_FALSE(editor.isWindow());
        EXPECT_EQ(editor.parentWidget(), &mainWindow);
        EXPECT_EQ(editor.geometry(), QRect(QPoint(112, 172), TfrmCalendar::ClientSize));
        EXPECT_EQ(QApplication::focusWidget(), test::child<QLineEdit>(editor, "edTitle"))
            << "the control it was prepared with";

        // A click on the window behind reaches nothing there.
        QWidget *hit = mainWindow.childAt(behindCentre);
        ASSERT_NE(hit, nullptr);
        EXPECT_NE(hit, behind);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&mainWindow, behindCentre));
        EXPECT_EQ(clicked, 0);
        // The focus comes back into the dialog.
        behind->setFocus();
        EXPECT_TRUE(editor.isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
    EXPECT_TRUE(looked);
    EXPECT_EQ(mainWindow.childAt(behindCentre), behind) << "the cover goes with the dialog";

    // Shown again inside: the same place, one cover.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(mainWindow.findChildren<QWidget *>(QStringLiteral("dialogCover")).size(), 1);
        editor.reject();
    });
    placeDialog(editor, mainWindow, { 112, 172 }, true);
    EXPECT_EQ(editor.exec(), QDialog::Rejected);

    // Where the program places its windows, a window of its own beside the main window.
    placeDialog(editor, mainWindow, { 112, 172 }, false);
    EXPECT_TRUE(editor.isWindow());
    EXPECT_EQ(editor.pos(), mainWindow.pos() + QPoint(112, 172));
}

} // namespace
