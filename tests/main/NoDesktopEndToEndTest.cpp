// Runs the real program where there is no graphical desktop (a console, a service, ssh without X
// forwarding): every start that would show a window ends with one line in the program's words and
// exit code 1; an automatic start runs its exit tasks first.
#include "TestEnvironment.h"
#include "VirtualDesktop.h"
#include "core/app/Settings.h"
#include "core/app/SettingsRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace rz;

namespace {

TEST(NoDesktopEndToEnd, StartsThatShowAWindowSayThereIsNoDesktopAndEndWithOne)
{
    const QString program = test::binDir() + QStringLiteral("/rozbudzik");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    if (!test::pidNamespaceAvailable())
        GTEST_SKIP() << "no PID namespace here: the program would see other users' schedulers";
    // A display number that no X server here has.
    int unused = 900;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(unused)))
        ++unused;

    struct Case
    {
        const char *name;
        QStringList arguments;
        QString display;
        const char *line; // how the one line begins
        // Whether the settings are stored: an automatic start runs its exit tasks before it ends;
        // a desktop that does not answer is found out after the start has written them.
        enum class Stored
        {
            No,
            Yes,
            Either
        } stored;
        // An automatic start shows a window only as the first start of a day, and a day begins at
        // four in the morning: before that it ends quietly with its exit tasks done.
        bool windowOnlyOnceTheDayHasBegun = false;
    };
    using enum Case::Stored;
    const QString skinFile = QDir::tempPath() + QStringLiteral("/rozbudzik-no-desktop.qxskin");
    const Case cases[] = {
        { "plain start", {}, {},
            "rozbudzik: nie znaleziono pulpitu graficznego (nie są ustawione zmienne "
            "DISPLAY ani WAYLAND_DISPLAY); ",
            No },
        { "skin installation", { QStringLiteral("/install_skin"), skinFile }, {},
            "rozbudzik: nie znaleziono pulpitu graficznego (", No },
        { "first automatic start of the day", { QStringLiteral("/auto") }, {},
            "rozbudzik: nie znaleziono pulpitu graficznego (", Yes, true },
        { "a display that does not answer", {}, QStringLiteral(":%1").arg(unused),
            "rozbudzik: nie udało się połączyć z pulpitem graficznym (DISPLAY=:", Either },
    };
    for (const Case &c : cases) {
        test::ScopedHome home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE" })
            env.remove(QString::fromLatin1(name));
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        // The engine's sandbox is not what this is about.
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        // A fresh home's record has no day stamp.
        const bool dayBegunBefore = isNewDay(0.0, QDateTime::currentDateTime());
        QProcess process;
        process.setProcessEnvironment(env);
        test::startIsolated(process, program, c.arguments);
        ASSERT_TRUE(process.waitForFinished(30000)) << c.name;
        const bool dayBegun = isNewDay(0.0, QDateTime::currentDateTime());
        // Started just as the day began: either answer is right.
        if (c.windowOnlyOnceTheDayHasBegun && dayBegun != dayBegunBefore)
            continue;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.name;
        const QString error = QString::fromUtf8(process.readAllStandardError());
        if (c.windowOnlyOnceTheDayHasBegun && !dayBegun) {
            EXPECT_EQ(process.exitCode(), 0) << c.name << " before the day began";
            EXPECT_EQ(error.toStdString(), "") << c.name << " before the day began";
        } else {
            EXPECT_EQ(process.exitCode(), 1) << c.name;
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.line))) << c.name << ": " << error.toStdString();
            EXPECT_EQ(error.count(u'\n'), 1) << c.name << ": one line\n" << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("uruchom program w sesji graficznej"))) << c.name;
        }

        const QByteArray stored = test::readFile(home.configHome() + QStringLiteral("/Kalmora/QX/Config"));
        if (c.stored == Yes) {
            EXPECT_EQ(stored.size(), qsizetype(SettingsRecord::Size)) << c.name;
        } else if (c.stored == No) {
            EXPECT_TRUE(stored.isEmpty()) << c.name << ": nothing written before a window was sure";
        }
        EXPECT_FALSE(
            QFileInfo::exists(home.dataHome() + QStringLiteral("/rozbudzik/rozbudzik-no-desktop.qxskin")))
            << c.name;
    }
}

} // namespace
