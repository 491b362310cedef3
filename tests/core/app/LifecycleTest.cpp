/*
 * Runs the program from start to exit through runProgram, with fake services in place of the
 * system, and checks what those services hold afterwards. A test prepares a ProgramRun, sets the
 * stored record, the clock or a failure, and calls run, whose hooks stand in for the skin
 * installer and the user interface. After the interface come the exit tasks: the settings are
 * stored, the scheduler and the autostart entry are brought up to date, and the navigation sound
 * is restored. A failed write of the settings or the entry ends that chain, while a scheduler that
 * does not start or a sound that cannot be restored is only logged.
 */
#include "core/app/Lifecycle.h"

#include "FakeServices.h"
#include "LogCapture.h"
#include "base/DateValue.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::FakePlatform;

namespace {

ProgramPaths paths()
{
    ProgramPaths p;
    // The folder ends in a slash, so a file name can be put straight behind it, as in the path of
    // startplan expected below. The blank and the Polish letter must come through unchanged.
    p.executableFolder = QStringLiteral("/opt/Mój Program/");
    p.executableFile = QStringLiteral("/opt/Mój Program/rozbudzik");
    return p;
}

// A stored record whose last first-start was at lastStart.
QByteArray record(const QDateTime &lastStart, bool startAuto = true, bool windows = true, bool atTime = false)
{
    SettingsRecord r;
    r.setVersion(30);
    r.setLastDayStamp(toDateValue(lastStart));
    r.setStartAuto(startAuto);
    r.setStartWindows(windows);
    r.setStartAtTime(atTime);
    // The time is a fraction of a day: 7 * 60 + 5 = 425 minutes of 1440, about 0.295, which the
    // exit tasks turn into "/t=07:05".
    r.setStartupTime((7 * 60 + 5) / 1440.0);
    r.setBornDate(30000);
    return r.toBytes();
}

// One run of the program with its own fakes and state. Both outlive run, so a test can set them
// beforehand and read the results from them afterwards.
struct ProgramRun
{
    FakePlatform fake;
    AppState state;
    bool uiRan = false;
    QStringList installed;
    // Lets the installer hook clear state.runUi. The windows then stay away only if runProgram
    // looks at the flag after the hook has returned.
    bool installerClearsRunUi = false;

    ProgramRun() { state.paths = paths(); }

    int run(const QStringList &args)
    {
        StartHooks hooks;
        hooks.installSkin = [this](const QString &file) {
            installed << file;
            if (installerClearsRunUi)
                state.runUi = false;
        };
        // The hook returns at once, as if the user had closed the windows, and the exit tasks
        // follow within the same call.
        hooks.runUserInterface = [this] { uiRan = true; };
        return runProgram(args, state, fake.services, hooks);
    }
};

struct StartCase
{
    // Becomes part of the GoogleTest name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char *name;
    QStringList args;
    QDateTime now;
    bool uiRuns;
};

class ProgramStart : public testing::TestWithParam<StartCase>
{
};

// The stored record had its first start of 13 December at 06:00.
TEST_P(ProgramStart, DecidesWhetherTheUserInterfaceRuns)
{
    const StartCase &c = GetParam();
    ProgramRun r;
    r.fake.store->value = record(QDateTime(QDate(2026, 12, 13), QTime(6, 0)));
    r.fake.clock->set(c.now);
    EXPECT_EQ(r.run(c.args), 0);
    EXPECT_EQ(r.uiRan, c.uiRuns);
    // Whatever happened, the exit tasks ran: the record is stored with version 30.
    EXPECT_EQ(uchar(r.fake.store->value->at(0)), 30);
}

const QDateTime Dec13At10(QDate(2026, 12, 13), QTime(10, 0));
const QDateTime Dec14At0330(QDate(2026, 12, 14), QTime(3, 30));
const QDateTime Dec14At0800(QDate(2026, 12, 14), QTime(8, 0));

// The day changes at four in the morning here: with "/auto", 03:30 on 14 December still belongs to
// the 13th and shows nothing, while 08:00 is the first start of a new day. The switch counts only
// in small letters and as the first word; otherwise the start is an ordinary one with windows.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramStart,
    testing::Values(StartCase { "AutoOnSameDay", { "/auto" }, Dec13At10, false },
        StartCase { "AutoBeforeFour", { "/auto" }, Dec14At0330, false },
        StartCase { "AutoFirstOfNewDay", { "/auto" }, Dec14At0800, true },
        StartCase { "AutoInCapitals", { "/AUTO" }, Dec13At10, true },
        StartCase { "NoParameters", {}, Dec13At10, true },
        StartCase { "UnknownParameter", { "--help", "/auto" }, Dec13At10, true },
        StartCase { "AutoSecond", { "x", "/auto" }, Dec13At10, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProgramStart, InstallSkinGoesToTheInstallerBeforeTheUserInterface)
{
    ProgramRun r;
    r.fake.clock->set(Dec13At10);
    r.run({ "/install_skin", "/tmp/a b.qxskin" });
    EXPECT_EQ(r.installed, QStringList { "/tmp/a b.qxskin" });
    EXPECT_TRUE(r.uiRan) << "an installer that keeps RunUi lets the windows start";

    ProgramRun cleared;
    cleared.installerClearsRunUi = true;
    cleared.run({ "/install_skin" });
    // Without a file name the installer is still called, with an empty name.
    EXPECT_EQ(cleared.installed, QStringList { QString() });
    EXPECT_FALSE(cleared.uiRan);
    // value(0) gives an empty string if there were no calls, so a missing call fails the
    // comparison and does not read outside the list.
    EXPECT_EQ(cleared.fake.processes->calls.value(0), "terminate startplan") << "exit tasks still ran";
}

TEST(ProgramStart, NavigationSoundIsMutedWhileRunningAndRestoredAtTheEnd)
{
    ProgramRun r;
    r.fake.sound->value = QStringLiteral("nawigacja.wav");
    r.run({});
    // The first write is the muting with an empty name, the second puts back the name found at the
    // start.
    EXPECT_EQ(r.fake.sound->writes, (QStringList { QString(), QStringLiteral("nawigacja.wav") }));
}

// The three flags of the stored record, and the autostart entry and process calls they must lead
// to.
struct AutostartCase
{
    const char *name;
    bool startAuto, windows, atTime;
    QString program; // empty: entry removed
    QStringList arguments;
    QStringList processCalls;
};

class ExitTasks : public testing::TestWithParam<AutostartCase>
{
};

TEST_P(ExitTasks, AutostartEntryAndScheduler)
{
    const AutostartCase &c = GetParam();
    ProgramRun r;
    r.fake.store->value = record(Dec13At10, c.startAuto, c.windows, c.atTime);
    // The entry is there beforehand, so "Off" and "Neither" show that it is removed and not merely
    // left unwritten.
    r.fake.autostart->present = true;
    // The clock stands at the stored first start, so "/auto" opens no windows and the result comes
    // from the record as it was stored.
    r.fake.clock->set(Dec13At10);
    r.run({ "/auto" });
    EXPECT_EQ(r.fake.autostart->present, !c.program.isEmpty());
    EXPECT_EQ(r.fake.autostart->program, c.program);
    EXPECT_EQ(r.fake.autostart->arguments, c.arguments);
    EXPECT_EQ(r.fake.processes->calls, c.processCalls);
}

const QString Startplan = QStringLiteral("/opt/Mój Program/startplan");
const QString Program = QStringLiteral("/opt/Mój Program/rozbudzik");

// "Off" has both start flags set, yet startAuto alone being false removes the entry. With a set
// time, the entry starts the scheduler with "/t=07:05", while the scheduler started at exit gets
// "/auto" as well. A running scheduler is ended first in each case, or an old one could go on
// beside the new one or with an outdated time.
INSTANTIATE_TEST_SUITE_P(Cases, ExitTasks,
    testing::Values(AutostartCase { "Off", false, true, true, {}, {}, { "terminate startplan" } },
        AutostartCase { "WithTheSystem", true, true, false, Program, { "/auto" }, { "terminate startplan" } },
        AutostartCase { "AtTime", true, false, true, Startplan, { "/t=07:05" },
            { "terminate startplan", "start " + Startplan + " /t=07:05 /auto" } },
        // Both flags: the system start wins the entry, the scheduler is still started.
        AutostartCase { "Both", true, true, true, Program, { "/auto" },
            { "terminate startplan", "start " + Startplan + " /t=07:05 /auto" } },
        AutostartCase { "Neither", true, false, false, {}, {}, { "terminate startplan" } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ExitTasks, FailedSettingsWriteSkipsTheRest)
{
    ProgramRun r;
    // The first exit task fails, so the scheduler is not touched, the old entry stays and the
    // sound remains muted.
    r.fake.store->writable = false;
    r.fake.autostart->present = true;
    r.fake.sound->value = QStringLiteral("s");
    r.run({});
    EXPECT_TRUE(r.fake.processes->calls.isEmpty());
    EXPECT_TRUE(r.fake.autostart->present);
    EXPECT_EQ(r.fake.sound->value, QString()) << "not restored after a failed step";
}

TEST(ExitTasks, FailedAutostartWriteSkipsTheSoundRestore)
{
    ProgramRun r;
    // Here the settings are stored and the failure comes later, at the entry, which is still
    // before the sound.
    r.fake.autostart->writable = false;
    r.fake.sound->value = QStringLiteral("s");
    r.run({});
    EXPECT_EQ(r.fake.sound->value, QString());
}

// What the exit tasks cannot do anything about is logged, not dropped: the user's next start at the
// set time, or the system's navigation sound, would otherwise be lost without a trace.
TEST(ExitTasks, FailuresWithNothingLeftToDoAreLogged)
{
    const struct
    {
        const char *what;
        bool schedulerStarts, soundWritable;
        const char *logged;
    } cases[] = {
        { "scheduler", false, true, "the scheduler could not be started" },
        { "sound", true, false, "the navigation sound could not be restored" },
    };
    for (const auto &c : cases) {
        ProgramRun r;
        // Only the start at a set time is on, the combination in which the exit tasks must start
        // the scheduler.
        r.fake.store->value = record(Dec13At10, true, false, true);
        r.fake.clock->set(Dec13At10);
        r.fake.processes->startable = c.schedulerStarts;
        r.fake.sound->writable = c.soundWritable;
        r.fake.sound->value = QStringLiteral("nawigacja.wav");
        // The capture must exist before the run, as the warnings are written during it.
        rz::test::LogCapture log;
        r.run({ "/auto" });
        EXPECT_TRUE(log.warned("rozbudzik.app", QString::fromLatin1(c.logged))) << c.what;
        // The other steps still run.
        EXPECT_EQ(r.fake.autostart->program, Startplan) << c.what;
        // The muting and the attempt to restore. The fake also lists a write it refuses, so the
        // count is two in the "sound" case as well.
        EXPECT_EQ(r.fake.sound->writes.size(), 2) << c.what;
    }
}

// The fraction is turned into whole minutes: 1/3 of 1440 is 480, so 08:00. 0.9999999999 lies a few
// microseconds before midnight and must wrap to 00:00, not become 24:00. From 5.5 only 0.5 is
// used, which is 12:00, and a value that is not a number gives midnight.
TEST(SchedulerTimeArgument, HourAndMinuteWithTwoDigits)
{
    const struct
    {
        double fraction;
        const char *text;
    } cases[] = {
        { 0.0, "/t=00:00" },
        { 1.0 / 3.0, "/t=08:00" },
        { (7 * 60 + 5) / 1440.0, "/t=07:05" },
        { (23 * 60 + 59) / 1440.0, "/t=23:59" },
        { 0.9999999999, "/t=00:00" }, // rounds to midnight
        { 5.5, "/t=12:00" }, // only the fraction counts
        { std::numeric_limits<double>::quiet_NaN(), "/t=00:00" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(schedulerTimeArgument(c.fraction), QString::fromLatin1(c.text)) << c.fraction;
}

} // namespace
