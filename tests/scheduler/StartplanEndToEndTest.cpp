// Runs the built startplan in temporary folders with a fake main program, a shell script that
// records its arguments. Simulated days use the executable's test clock (STARTPLAN_TEST_CLOCK).
// Only processes started here are signalled, by their process id.

#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Appends "<argument count>:<arguments>" to launches.log beside itself, and keeps the signal
// mask and ignored signals it was started with in signals.log.
constexpr const char *fakeProgram = R"(#!/bin/sh
printf '%s\n' "$#:$*" >> "${0%/*}/launches.log"
while read -r key value; do
  case "$key" in SigBlk:|SigIgn:) printf '%s %s\n' "$key" "$value" ;; esac
done < /proc/$$/status > "${0%/*}/signals.log"
)";

std::vector<std::string> readLines(const fs::path &file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

template <typename Predicate> bool waitFor(Predicate done, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Process ids whose parent is pid.
std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')'); // the command name may hold blanks and brackets
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == pid)
            children.push_back(std::stoi(name));
    }
    return children;
}

class StartplanRun : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Fake main programs outlive a startplan that ends: they come back to this process, which
        // reaps them in finish(), so a test knows when every launch has been recorded.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const fs::path built = fs::path(rz::test::binDir().toStdString()) / "startplan";
        ASSERT_TRUE(fs::exists(built)) << built;
        m_root = m_dir.path().toStdString();
        fs::create_directories(programFolder());
        fs::create_directories(workFolder());
        fs::create_directories(pathFolder());
        fs::copy_file(built, programFolder() / "startplan");
    }

    void TearDown() override
    {
        for (const pid_t pid : m_started)
            ::kill(pid, SIGKILL);
        m_started.clear();
        if (m_pid > 0)
            finish();
    }

    fs::path programFolder() const { return m_root / "program"; }
    fs::path workFolder() const { return m_root / "work"; }
    fs::path pathFolder() const { return m_root / "path"; }

    static void installFake(const fs::path &folder)
    {
        std::ofstream(folder / "rozbudzik") << fakeProgram;
        fs::permissions(folder / "rozbudzik", fs::perms::owner_all);
    }

    // Starts startplan from the program folder in the work folder, with PATH ending in pathFolder
    // and the given further environment; its error output goes to errorFile when one is named.
    // The started process becomes m_pid; returns its id.
    pid_t start(const std::vector<std::string> &args, const std::string &testClock = {},
        const std::vector<std::string> &moreEnv = {}, const fs::path &errorFile = {})
    {
        std::vector<std::string> env { "PATH=/usr/bin:/bin:" + pathFolder().string() };
        if (!testClock.empty())
            env.push_back("STARTPLAN_TEST_CLOCK=" + testClock);
        env.insert(env.end(), moreEnv.begin(), moreEnv.end());
        const std::string program = (programFolder() / "startplan").string();
        std::vector<char *> argv { const_cast<char *>(program.c_str()) };
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (auto &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, workFolder().c_str());
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(
                &actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_pid = 0;
        EXPECT_EQ(posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (m_pid > 0)
            m_started.push_back(m_pid);
        return m_pid;
    }

    // Waits up to limit for one started startplan to end; its exit code, -1 when it ended by a
    // signal, or nothing when it still runs.
    std::optional<int> exitOf(pid_t pid, std::chrono::milliseconds limit = 10s)
    {
        int status = 0;
        if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit))
            return std::nullopt;
        std::erase(m_started, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits for startplan to end and for every fake it started; returns startplan's exit code,
    // or -1 when it ended by a signal.
    int finish()
    {
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid)
            status = -1;
        std::erase(m_started, m_pid);
        m_pid = 0;
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) { }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs startplan to its end on the simulated clock and returns the recorded launches.
    std::vector<std::string> simulate(const std::vector<std::string> &args, const std::string &testClock)
    {
        start(args, testClock);
        EXPECT_EQ(finish(), 0);
        return launches();
    }

    std::vector<std::string> launches(const fs::path &folder) const
    {
        return readLines(folder / "launches.log");
    }
    std::vector<std::string> launches() const { return launches(programFolder()); }

    // Waits until startplan has set up its signals: it blocks SIGTERM (taken by its sleep from then
    // on, which ends it with exit code 0) and then ignores SIGCHLD. SigBlk cannot show the first
    // while it sleeps, as the kernel lifts the block of the signals a sigtimedwait waits for.
    bool waitUntilReady() const { return waitUntilReady(m_pid); }
    static bool waitUntilReady(pid_t pid)
    {
        const std::string status = "/proc/" + std::to_string(pid) + "/status";
        return waitFor([&] {
            for (const auto &line : readLines(status)) {
                if (line.rfind("SigIgn:", 0) == 0)
                    return (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGCHLD - 1))) != 0;
            }
            return false;
        });
    }

    pid_t m_pid = 0;
    // Every startplan started and not yet waited for.
    std::vector<pid_t> m_started;

private:
    QTemporaryDir m_dir;
    fs::path m_root;
};

using Lines = std::vector<std::string>;

TEST_F(StartplanRun, WithoutValidTimeEndsAtOnceWithZero)
{
    installFake(programFolder());
    for (const auto &args : std::vector<std::vector<std::string>> {
             {}, { "/t=8:30" }, { "/t=8:30", "/auto" }, { "/auto" }, { "/T=08:30" }, { "" } }) {
        start(args);
        EXPECT_EQ(finish(), 0);
    }
    EXPECT_EQ(launches(), Lines {});
}

TEST_F(StartplanRun, LaunchesOncePerDayAndNotOnTheAutoDay)
{
    installFake(programFolder());
    // Started with "/auto" on 30 January at 07:00, set time 08:30: launches on 31 January and
    // 1 February at 08:30 and at no other minute.
    const std::vector<std::string> args { "/t=08:30", "/auto" };
    const struct
    {
        const char *clock;
        std::size_t count;
    } spans[] = {
        { "2024-01-30 07:00 1529", 0 }, // up to 31 January 08:29
        { "2024-01-30 07:00 1530", 1 }, // 08:30
        { "2024-01-30 07:00 2969", 1 }, // up to 1 February 08:29
        { "2024-01-30 07:00 2970", 2 }, // 08:30
        { "2024-01-30 07:00 4409", 2 }, // up to 2 February 08:29
    };
    for (const auto &span : spans) {
        fs::remove(programFolder() / "launches.log");
        EXPECT_EQ(simulate(args, span.clock), Lines(span.count, "1:/auto")) << span.clock;
    }
    fs::remove(programFolder() / "launches.log");
    EXPECT_EQ(simulate({ "/t=08:30" }, "2024-01-30 07:00 1529"), Lines { "1:/auto" }) << "without /auto";
}

// The day of a launch counts by its whole date: a clock set back does not launch again on a day
// already launched, and the same day of the next month is another day.
TEST_F(StartplanRun, ClockSetBackOrMonthsSuspendLaunchesOnlyOnDaysNotLaunched)
{
    installFake(programFolder());
    const struct
    {
        std::vector<std::string> args;
        const char *clock;
        std::size_t count;
    } cases[] = {
        // Started with "/auto" on 11 March at 09:00; after 5 minutes the clock goes back across
        // midnight to 10 March 23:05 and runs on to 11 March 23:00: no launch at all.
        { { "/t=08:30", "/auto" }, "2024-03-11 09:00 1440 5:-600", 0 },
        // The same, with no "/auto": the launch at the first check on the 11th, none after.
        { { "/t=08:30" }, "2024-03-11 09:00 1440 5:-600", 1 },
        // Set back within the launched day.
        { { "/t=08:30" }, "2024-03-11 09:00 120 5:-60", 1 },
        // Launched on 10 March at 08:30, suspended at 09:00 and resumed on 10 April at 09:00.
        { { "/t=08:30" }, "2024-03-10 08:00 120 60:44640", 2 },
        // A year later.
        { { "/t=08:30" }, "2024-03-10 08:00 120 60:525600", 2 },
    };
    for (const auto &c : cases) {
        fs::remove(programFolder() / "launches.log");
        EXPECT_EQ(simulate(c.args, c.clock), Lines(c.count, "1:/auto")) << c.clock << ' ' << c.args.size();
    }
}

// One startplan per user and display: a second one for the same display ends at once with exit
// code 0 and says why; one for another display runs beside it. The lock goes with the process that
// holds it, and the main program it launched does not keep it.
TEST_F(StartplanRun, SecondSchedulerForTheSameDisplayEndsAtOnce)
{
    // The fake main program stays a while, as the real one does.
    std::ofstream(programFolder() / "rozbudzik")
        << "#!/bin/sh\necho \"$#:$*\" >> \"${0%/*}/launches.log\"\nsleep 3\n";
    fs::permissions(programFolder() / "rozbudzik", fs::perms::owner_all);
    const fs::path runtime = workFolder() / "runtime";
    fs::create_directories(runtime);
    const std::vector<std::string> display5 { "XDG_RUNTIME_DIR=" + runtime.string(), "DISPLAY=:5" };
    const std::vector<std::string> display6 { "XDG_RUNTIME_DIR=" + runtime.string(), "DISPLAY=:6" };

    const pid_t first = start({ "/t=00:00" }, {}, display5);
    ASSERT_TRUE(waitUntilReady(first));
    ASSERT_TRUE(waitFor([&] { return launches().size() == 1; }));
    const fs::path errors = workFolder() / "second.err";
    const pid_t second = start({ "/t=00:00" }, {}, display5, errors);
    EXPECT_EQ(exitOf(second, 5s), 0) << "the second scheduler of display :5 still runs";
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("już działa"), std::string::npos) << said;
    EXPECT_NE(said.find(":5"), std::string::npos) << said;

    const pid_t other = start({ "/t=25:00" }, {}, display6);
    ASSERT_TRUE(waitUntilReady(other));
    EXPECT_EQ(exitOf(other, 300ms), std::nullopt) << "the scheduler of display :6 ended";

    // The first one ends while the main program it launched still runs, and the next one starts
    // at once, as the main program's exit does it: the next one takes over.
    ::kill(first, SIGTERM);
    const pid_t next = start({ "/t=25:00" }, {}, display5);
    EXPECT_EQ(exitOf(first), 0);
    ASSERT_TRUE(waitUntilReady(next));
    EXPECT_EQ(exitOf(next, 300ms), std::nullopt) << "the lock stayed with the launched main program";
    EXPECT_EQ(launches(), Lines { "1:/auto" });
}

// Where the fake is installed, and who launches: beside startplan wins over the current folder,
// the current folder over PATH; none found is no failure.
TEST_F(StartplanRun, FindsTheMainProgramBesideItselfThenInTheCurrentFolderThenAlongPath)
{
    const auto once = [&] {
        start({ "/t=00:00" }, "2024-05-01 12:00 1");
        EXPECT_EQ(finish(), 0);
    };
    once(); // nowhere
    installFake(pathFolder());
    once();
    EXPECT_EQ(launches(pathFolder()), Lines { "1:/auto" });
    installFake(workFolder());
    once();
    EXPECT_EQ(launches(workFolder()), Lines { "1:/auto" });
    installFake(programFolder());
    once();
    EXPECT_EQ(launches(programFolder()), Lines { "1:/auto" });
    EXPECT_EQ(launches(workFolder()), Lines { "1:/auto" });
    EXPECT_EQ(launches(pathFolder()), Lines { "1:/auto" });
}

// A day's start that does not happen says why in one line on standard error, the only trace a
// scheduler running beside the desktop leaves; before, it was dropped without a word.
TEST_F(StartplanRun, AStartThatFailsSaysWhyOnStandardError)
{
    const fs::path errors = workFolder().parent_path() / "errors.txt";
    start({ "/t=00:00" }, "2024-05-01 12:00 1", {}, errors);
    EXPECT_EQ(finish(), 0);
    const Lines none = readLines(errors);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none[0].find("nie znaleziono programu rozbudzik"), std::string::npos) << none[0];

    // Found, and not startable: its interpreter is missing.
    std::ofstream(programFolder() / "rozbudzik") << "#!/nonexistent/interpreter\n";
    fs::permissions(programFolder() / "rozbudzik", fs::perms::owner_all);
    start({ "/t=00:00" }, "2024-05-01 12:00 1", {}, errors);
    EXPECT_EQ(finish(), 0);
    const Lines failed = readLines(errors);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(
        failed[0].find("nie można uruchomić " + (programFolder() / "rozbudzik").string()), std::string::npos)
        << failed[0];
}

// On the real clock: "/t=00:00" is always reached, so the first check launches at once. The
// finished fake must not stay as a zombie, it must start with no blocked or ignored signals of
// the scheduler, and SIGTERM ends startplan with exit code 0.
TEST_F(StartplanRun, RealClockLaunchLeavesNoZombieAndSigtermEndsWithZero)
{
    installFake(programFolder());
    start({ "/t=00:00" });
    ASSERT_TRUE(waitFor([&] { return readLines(programFolder() / "signals.log").size() == 2; }));
    EXPECT_EQ(launches(), Lines { "1:/auto" });
    EXPECT_TRUE(waitFor([&] { return childrenOf(m_pid).empty(); })) << "the finished fake is still a child";

    const Lines seen = readLines(programFolder() / "signals.log");
    EXPECT_EQ(seen[0], "SigBlk: 0000000000000000");
    EXPECT_EQ(std::stoull(seen[1].substr(8), nullptr, 16) & (1ull << (SIGCHLD - 1)), 0u) << seen[1];

    ASSERT_TRUE(waitUntilReady());
    ::kill(m_pid, SIGTERM);
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(launches(), Lines { "1:/auto" });
}

TEST_F(StartplanRun, SigtermEndsTheWaitWithZero)
{
    installFake(programFolder());
    start({ "/t=25:00", "extra", "arguments" });
    ASSERT_TRUE(waitUntilReady());
    std::this_thread::sleep_for(50ms); // let it reach the sleep
    ::kill(m_pid, SIGTERM);
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(launches(), Lines {});
}

// The scheduler idles all day and must stay small: no Qt library may be linked into it.
TEST(StartplanBinary, NamesNoQtLibrary)
{
    std::ifstream in(fs::path(rz::test::binDir().toStdString()) / "startplan", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("libQt6"), std::string::npos);
}

} // namespace
