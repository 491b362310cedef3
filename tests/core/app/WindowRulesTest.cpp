// The main window's rules: placement by the work area, tray pictures and hints, the first day.
#include "core/app/WindowRules.h"

#include "base/DateValue.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(WindowRulesTest, PlacesTheWindowByTheWorkAreaSizeOnly)
{
    struct Case
    {
        QSize work;
        bool centred;
        QPoint expected;
    };
    // With a 512 by 460 window, centring halves what is left over: 1024 - 512 gives 256 and 738 -
    // 460 gives 139. Halves are cut toward zero, so 499 - 512 = -13 gives -6, the same as -12
    // does. Uncentred, the window ends 5 pixels short of the right and bottom edges: 1024 - 512 -
    // 5 = 507. A work area smaller than the window gives negative coordinates, which are not
    // clamped.
    const Case cases[] = {
        { { 1024, 738 }, false, { 507, 273 } },
        { { 1024, 738 }, true, { 256, 139 } },
        { { 1023, 737 }, true, { 255, 138 } },
        { { 500, 400 }, true, { -6, -30 } },
        { { 499, 399 }, true, { -6, -30 } },
        { { 500, 400 }, false, { -17, -65 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(mainWindowPosition(c.work, QSize(512, 460), c.centred), c.expected)
            << c.work.width() << "x" << c.work.height() << " centred " << c.centred;
}

TEST(WindowRulesTest, TrayPicturesHintsAndTheFirstDay)
{
    EXPECT_EQ(trayPictureIndex(false, 0), 0);
    EXPECT_EQ(trayPictureIndex(true, 1), 1);
    EXPECT_EQ(trayPictureIndex(false, 2), 2);
    EXPECT_EQ(trayPictureIndex(true, 4), 3);
    EXPECT_EQ(trayHint(false), QStringLiteral("Rozbudzik! - Pobieranie..."));
    EXPECT_EQ(trayHint(true), QStringLiteral("Rozbudzik! - Gotowe!"));
    EXPECT_EQ(trayBalloonText(),
        QStringLiteral(
            "Ikona w obszarze powiadomień, pokazuje Ci stan programu Rozbudzik!\r\nGdy humor zostanie "
            "pobrany z Internetu, ikona ta zmieni się z szarej na kolorową. Teraz wystarczy ją kliknąć, "
            "by otworzyć program Rozbudzik!"));
    const double firstRun = toDateValue(QDateTime(QDate(2026, 12, 13), QTime(23, 50)));
    // The calendar date decides, not the hours passed: 00:10 on the same date counts although it
    // is earlier than the first run, while 00:10 on the next date does not, only 20 minutes after
    // it.
    EXPECT_TRUE(isFirstDayOfUse(firstRun, QDateTime(QDate(2026, 12, 13), QTime(0, 10))));
    EXPECT_FALSE(isFirstDayOfUse(firstRun, QDateTime(QDate(2026, 12, 14), QTime(0, 10))));
}

} // namespace
} // namespace rz
