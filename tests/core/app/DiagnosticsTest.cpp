/*
 * Checks what the program logs and what it says when it cannot start: Qt's logging rules, the
 * switch for Chromium's own log, and the messages about the sandbox and the display. Most tests
 * walk a table of cases through a function that takes its input as arguments, so neither a root
 * user nor a missing desktop is needed. The logging rules and QTWEBENGINE_CHROMIUM_FLAGS belong to
 * the whole process, so the order of setting, reading and clearing them matters in the tests that
 * use them.
 */
#include "core/app/Diagnostics.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// Whether a message of the type in the category passes the rules.
bool passes(const char *category, QtMsgType type)
{
    // A new category object is filtered by the rules in force at that moment, so the answer
    // follows the latest setFilterRules. Where no rule matches, Qt leaves the types on, except
    // debug in its own "qt" categories.
    const QLoggingCategory probe(category);
    return probe.isEnabled(type);
}

TEST(Diagnostics, QuietByDefaultExceptTheProgramsWarningsVerboseOnRequest)
{
    struct Case
    {
        const char *category;
        QtMsgType type;
        // The answers expected from passes() with loggingRules(false) and with loggingRules(true).
        bool quiet;
        bool verbose;
    };
    const Case cases[] = {
        // The engine's start-up report: info up to Qt 6.7, debug from 6.8.
        { "qt.webenginecontext", QtInfoMsg, false, true }, { "qt.webenginecontext", QtDebugMsg, false, true },
        { "default", QtWarningMsg, false, true }, // "XDG_RUNTIME_DIR not set"
        { "qt.qpa.xcb", QtWarningMsg, false, true }, { "js", QtInfoMsg, false, true },
        { "default", QtCriticalMsg, true, true }, { "rozbudzik.app", QtWarningMsg, true, true },
        { "rozbudzik.app", QtDebugMsg, false, true },
        { "qt.qpa.xcb", QtDebugMsg, false, false }, // Qt's own debug output stays off
    };
    // setFilterRules replaces the earlier rules as a whole, so nothing of the quiet round is left
    // in the verbose one.
    for (const bool verbose : { false, true }) {
        QLoggingCategory::setFilterRules(loggingRules(verbose));
        for (const Case &c : cases)
            EXPECT_EQ(passes(c.category, c.type), verbose ? c.verbose : c.quiet)
                << c.category << " " << c.type << (verbose ? " verbose" : " quiet");
    }
    // The rules hold for the whole process; left in place, they would also filter the messages of
    // tests that run later.
    QLoggingCategory::setFilterRules(QString());
}

TEST(Diagnostics, ChromiumsLogKeepsToFatalErrorsUnlessTheFlagsChooseOtherwise)
{
    struct Case
    {
        const char *flags;
        bool verbose;
        // The switches to add to the flags; an empty list means that the flags are left as they
        // are.
        QStringList added;
    };
    // Switch names are compared whole: "--log-levels" only begins like "--log-level", so the
    // default is still added. Asking for logging with "--enable-logging --v=1" counts as a choice
    // too, although no log level is named.
    const Case cases[] = {
        { "", false, { "--log-level=3" } },
        { "--disable-gpu", false, { "--log-level=3" } },
        { "--disable-gpu --log-level=0", false, {} },
        { "--enable-logging --v=1", false, {} },
        { "--log-levels", false, { "--log-level=3" } },
        { "", true, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(chromiumLogSwitches(c.verbose, c.flags), c.added) << c.flags;
}

TEST(Diagnostics, ApplyingKeepsTheFlagsAlreadySet)
{
    const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    applyDiagnostics(false);
    // The new switch goes behind the existing text after one blank, and "--disable-gpu" survives.
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu --log-level=3");
    // Starting from an unset variable shows that the verbose setting does not even create an empty
    // one.
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    applyDiagnostics(true);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"));
    QLoggingCategory::setFilterRules(QString());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before);
}

TEST(Diagnostics, RootWithTheSandboxOnIsToldWhatToDo)
{
    struct Case
    {
        unsigned uid;
        bool disableSandboxSet;
        const char *flags;
        bool problem;
    };
    // Only uid 0 can have the problem, and either way of turning the sandbox off ends it: the
    // variable or "--no-sandbox" among the flags. Other flags, such as "--disable-gpu" alone,
    // change nothing.
    const Case cases[] = {
        { 1000, false, "", false },
        { 0, false, "", true },
        { 0, false, "--disable-gpu", true },
        { 0, true, "", false },
        { 0, false, "--disable-gpu --no-sandbox", false },
    };
    for (const Case &c : cases) {
        const QString problem = webEngineStartProblem(c.uid, c.disableSandboxSet, c.flags);
        EXPECT_EQ(!problem.isEmpty(), c.problem) << c.uid << " " << c.disableSandboxSet << " " << c.flags;
        if (c.problem) {
            EXPECT_FALSE(problem.contains(u'\n')) << "one line";
            EXPECT_TRUE(problem.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")));
        }
    }
}

TEST(Diagnostics, WithoutADesktopForQtsDisplayPluginTheLineSaysWhatIsMissingAndHowToStart)
{
    struct Case
    {
        const char *platforms;
        const char *display;
        const char *waylandDisplay;
        const char *missing; // the variables the line names, none when a window can open
    };
    // With no platform named, either variable is enough. "xcb" needs DISPLAY, so "wayland-0" alone
    // does not help it, while "wayland-egl" and "wayland:option" count as wayland. In a list one
    // usable entry suffices: "wayland;xcb" with DISPLAY=:0 gives no message, and without both
    // variables the message names both.
    const Case cases[] = {
        { "", "", "", "nie są ustawione zmienne DISPLAY ani WAYLAND_DISPLAY" }, { "", ":0", "", nullptr },
        { "", "", "wayland-0", nullptr }, { "xcb", "", "", "nie jest ustawiona zmienna DISPLAY" },
        { "xcb", "", "wayland-0", "nie jest ustawiona zmienna DISPLAY" }, { "xcb", ":1", "", nullptr },
        { "wayland", ":0", "", "nie jest ustawiona zmienna WAYLAND_DISPLAY" },
        { "wayland-egl", "", "wayland-1", nullptr }, { "wayland:option", "", "wayland-1", nullptr },
        { "wayland;xcb", ":0", "", nullptr },
        { "wayland;xcb", "", "", "nie są ustawione zmienne DISPLAY ani WAYLAND_DISPLAY" },
        { "xcb;offscreen", "", "", nullptr }, // Qt goes on to the next plugin
        { "offscreen", "", "", nullptr }, { "vnc", "", "", nullptr },
        { "no-such-platform", "", "", nullptr }, // Qt itself says which plugins there are
    };
    for (const Case &c : cases) {
        const QString problem
            = displayStartProblem(QString::fromUtf8(c.platforms), c.display, c.waylandDisplay);
        const std::string name
            = std::string(c.platforms) + " DISPLAY=" + c.display + " WAYLAND_DISPLAY=" + c.waylandDisplay;
        // These cases must stop here: fromUtf8 of a null pointer gives a null string, which every
        // text contains, and there is no message whose wording could be checked.
        if (!c.missing) {
            EXPECT_TRUE(problem.isEmpty()) << name << ": " << problem.toStdString();
            continue;
        }
        EXPECT_TRUE(problem.startsWith(QStringLiteral("rozbudzik: nie znaleziono pulpitu graficznego (")))
            << name;
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.missing))) << name << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("uruchom program w sesji graficznej"))) << name;
        EXPECT_FALSE(problem.contains(u'\n')) << "one line";
    }
}

// The option is found behind other words and with one dash or two. As the last word it has no
// value, so the variable's "xcb" stands.
TEST(Diagnostics, TheDisplayPluginComesFromTheArgumentBeforeTheVariable)
{
    EXPECT_EQ(requestedPlatform({}, "xcb"), QStringLiteral("xcb"));
    EXPECT_EQ(requestedPlatform({ "-platform", "offscreen" }, "xcb"), QStringLiteral("offscreen"));
    EXPECT_EQ(requestedPlatform({ "/auto", "--platform", "vnc" }, ""), QStringLiteral("vnc"));
    EXPECT_EQ(requestedPlatform({ "-platform" }, "xcb"), QStringLiteral("xcb"))
        << "no value: Qt's own choice";
    EXPECT_EQ(requestedPlatform({}, ""), QString());
}

TEST(Diagnostics, AnUnreachableDesktopIsNamedInOneLine)
{
    const QString both = displayConnectionProblem(":9", "wayland-3");
    EXPECT_TRUE(both.startsWith(QStringLiteral("rozbudzik: nie udało się połączyć z pulpitem graficznym "
                                               "(DISPLAY=:9, WAYLAND_DISPLAY=wayland-3); ")))
        << both.toStdString();
    EXPECT_FALSE(both.contains(u'\n'));
    // With neither address given, the whole bracket is left out and the semicolon follows at once.
    EXPECT_TRUE(displayConnectionProblem({}, {}).startsWith(
        QStringLiteral("rozbudzik: nie udało się połączyć z pulpitem graficznym; ")));
}

} // namespace
