// Runs the real program on a virtual X display with a D-Bus session bus of its own, accessibility
// on, and reads it through AT-SPI as a screen reader does (tests/main/atspi-tree.py, pyatspi): the
// picture buttons are named push buttons that can be pressed, the page buttons tell when they are
// selected, the page carries its title, the configuration's list and controls are named. Then the
// configuration is opened, a setting changed and confirmed, and a dialog opened and closed with Esc,
// with the keyboard alone. Skips where the tools are missing or the accessibility bus cannot start.
#include "DesktopEndToEnd.h"
#include "Printers.h"
#include "core/app/SettingsRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace rz;

namespace {

const QString Helper = QStringLiteral(ROZBUDZIK_SOURCE_DIR "/tests/main/atspi-tree.py");

// One object of the tree as the helper prints it.
struct Node
{
    int depth = 0;
    QString role;
    QString name;
    QString description;
    QStringList states;
    QStringList actions;
    QString labelledBy;

    bool has(const char *state) const { return states.contains(QLatin1String(state)); }
};

QList<Node> parseTree(const QString &text)
{
    QList<Node> nodes;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 7)
            continue;
        nodes.append({ f[0].toInt(), f[1], f[2], f[3], f[4].split(u',', Qt::SkipEmptyParts),
            f[5].split(u',', Qt::SkipEmptyParts), f[6] });
    }
    return nodes;
}

std::optional<Node> findNode(const QList<Node> &nodes, const QString &role, const QString &name)
{
    for (const Node &node : nodes) {
        if (node.role == role && node.name == name)
            return node;
    }
    return std::nullopt;
}

// The Python 3 that has pyatspi (Debian's, which a Python of the user's own may stand before on
// PATH); empty when there is none.
QString pythonWithPyatspi()
{
    for (const QString &python :
        { QStringLiteral("/usr/bin/python3"), test::findTool(QStringLiteral("python3")) }) {
        if (python.isEmpty() || !QFileInfo(python).isExecutable())
            continue;
        QProcess probe;
        probe.start(python, { QStringLiteral("-c"), QStringLiteral("import pyatspi") });
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return python;
    }
    return {};
}

QString busLauncher()
{
    for (const char *path :
        { "/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher" }) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return {};
}

class AccessibilityEndToEndTest : public test::DesktopEndToEndTest
{
protected:
    void SetUp() override
    {
        if (busLauncher().isEmpty())
            GTEST_SKIP() << "needs at-spi-bus-launcher (at-spi2-core)";
        m_python = pythonWithPyatspi();
        if (m_python.isEmpty())
            GTEST_SKIP() << "needs python3 with pyatspi (python3-pyatspi)";
        if (!test::pidNamespaceAvailable())
            GTEST_SKIP() << "no PID namespace here: the bus's helpers would outlive the test";
        startDisplay({ QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("dbus-daemon") });
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_runtime.isValid());
        startBus();
        if (m_busAddress.isEmpty())
            GTEST_SKIP() << "the D-Bus session bus did not start";
        QString why;
        if (helper({ QStringLiteral("probe") }, &why) != 0)
            GTEST_SKIP() << "the accessibility bus cannot start: " << why.toStdString();

        ASSERT_NO_FATAL_FAILURE(startServer());
    }

    void TearDown() override
    {
        // Whatever is left in the program's and the bus's namespaces ends with them.
        for (QProcess *process : { m_run.get(), m_bus.get() }) {
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        if (HasFailure() && m_run)
            std::cerr << "program output:\n" << m_run->readAll().right(4000).constData() << '\n';
    }

    // What the program, the bus and the helper run with: the display, the bus, a runtime folder of
    // their own, and no accessibility bus of the desktop the test may run in.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = m_display->environment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        if (!m_busAddress.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        return env;
    }

    // A session bus in a PID namespace: the accessibility bus it starts on demand (at-spi-bus-launcher
    // with its own bus and registry) lives and ends there.
    void startBus()
    {
        m_bus = std::make_unique<QProcess>();
        m_bus->setProcessEnvironment(environment());
        test::startIsolated(*m_bus, test::findTool(QStringLiteral("dbus-daemon")),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        if (!m_bus->waitForStarted(10000))
            return;
        test::pollUntil(
            [this] {
                m_bus->waitForReadyRead(100);
                return m_bus->canReadLine() || m_bus->state() == QProcess::NotRunning;
            },
            10000, 10);
        m_busAddress = QString::fromUtf8(m_bus->readLine().trimmed());
    }

    // Runs the AT-SPI helper; its exit code (-1 when it did not end), its output in output.
    int helper(const QStringList &arguments, QString *output = nullptr, int timeoutMs = 60000)
    {
        QProcess run;
        run.setProcessEnvironment(environment());
        run.start(m_python, QStringList { Helper } + arguments);
        if (!run.waitForFinished(timeoutMs)) {
            run.kill();
            run.waitForFinished(5000);
            return -1;
        }
        if (output)
            *output = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
        return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
    }

    // The shown tree once an object of that role and name shows.
    QList<Node> treeWith(const QString &role, const QString &name)
    {
        QString output;
        const int status = helper({ QStringLiteral("tree"), role, name, QStringLiteral("45") }, &output);
        EXPECT_EQ(status, 0) << output.toStdString();
        return parseTree(output);
    }

    // Presses the button or link through its accessible action; the changes of checked states seen.
    QStringList press(const QString &name)
    {
        QString output;
        EXPECT_EQ(helper({ QStringLiteral("press"), name, QStringLiteral("1.5") }, &output), 0)
            << output.toStdString();
        return output.split(u'\n', Qt::SkipEmptyParts);
    }

    // "role<TAB>name" of the object with the keyboard focus.
    QString focused()
    {
        QString output;
        helper({ QStringLiteral("focused") }, &output);
        return output.trimmed();
    }

    // Presses Tab until the named object has the focus; false when a round did not reach it.
    bool tabTo(const QString &roleAndName)
    {
        for (int i = 0; i < 40; ++i) {
            if (focused() == roleAndName)
                return true;
            m_user->key(QStringLiteral("Tab"));
        }
        return focused() == roleAndName;
    }

    void startProgram()
    {
        ASSERT_TRUE(test::writeFile(configPath(), test::settingsShownOnItsPage()));
        m_run = std::make_unique<QProcess>();
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), m_server->serversVariable());
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        m_run->setProcessEnvironment(env);
        m_run->setProcessChannelMode(QProcess::MergedChannels);
        test::startIsolated(*m_run, m_program);
        ASSERT_TRUE(m_run->waitForStarted(10000));
    }

    QTemporaryDir m_runtime;
    QString m_python;
    std::unique_ptr<QProcess> m_bus;
    QString m_busAddress;
    std::unique_ptr<QProcess> m_run;
};

TEST_F(AccessibilityEndToEndTest, AScreenReaderAndTheKeyboardReachTheWindowAndTheConfiguration)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());

    // The main window once the humour page is in: it carries the page's title, and each picture
    // button is a named push button that can be pressed; the selected page button is checked.
    QList<Node> tree = treeWith(QStringLiteral("document-web"), QStringLiteral("Rozbudzik! - Humor"));
    const QStringList buttons { "Humor", "Informacje", "Wyślij do znajomego!",
        "Odwiedź stronę domową programu", "Konfiguracja programu", "Pomoc programu", "Zamknij" };
    for (const QString &name : buttons) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<Node> button = findNode(tree, QStringLiteral("push-button"), name);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->actions.contains(QStringLiteral("Press")));
        EXPECT_TRUE(button->has("focusable"));
        EXPECT_TRUE(button->has("sensitive"));
        EXPECT_EQ(button->has("checked"), name == QStringLiteral("Humor"));
    }

    // Pressed through AT-SPI, the info button loads its page and tells of the checked states.
    const QStringList changes = press(QStringLiteral("Informacje"));
    EXPECT_TRUE(changes.contains(QStringLiteral("checked\tHumor\t0"))) << changes.join(u'|').toStdString();
    EXPECT_TRUE(changes.contains(QStringLiteral("checked\tInformacje\t1")))
        << changes.join(u'|').toStdString();
    tree = treeWith(QStringLiteral("document-web"), QStringLiteral("Rozbudzik! - Informacje"));
    EXPECT_TRUE(findNode(tree, QStringLiteral("push-button"), QStringLiteral("Informacje"))->has("checked"));

    // The configuration, opened through AT-SPI: its page list with the rows and the selection, the
    // named controls of the first page, the buttons that confirm and cancel.
    press(QStringLiteral("Konfiguracja programu"));
    tree = treeWith(QStringLiteral("list"), QStringLiteral("Strony konfiguracji"));
    const QStringList rows { "Ogólne", "Zawartość", "Notatki", "Powłoka", "Informacje" };
    for (const QString &row : rows) {
        const std::optional<Node> item = findNode(tree, QStringLiteral("list-item"), row);
        ASSERT_TRUE(item) << row.toStdString();
        EXPECT_EQ(item->has("selected"), row == QStringLiteral("Ogólne")) << row.toStdString();
    }
    for (const char *name :
        { "Uruchom program automatycznie:", "Pokaż okno na środku ekranu", "Zawsze na wierzchu" })
        EXPECT_TRUE(findNode(tree, QStringLiteral("check-box"), QString::fromUtf8(name))) << name;
    EXPECT_TRUE(findNode(tree, QStringLiteral("spin-button"), QStringLiteral("Godzina uruchomienia")));
    bool comboLabelled = false;
    for (const Node &node : tree)
        comboLabelled |= node.role == QStringLiteral("combo-box")
            && node.labelledBy == QStringLiteral("Domyślna zakładka:");
    EXPECT_TRUE(comboLabelled);
    for (const char *name : { "Apply", "Cancel" })
        EXPECT_TRUE(findNode(tree, QStringLiteral("push-button"), QString::fromLatin1(name))) << name;
    EXPECT_TRUE(findNode(tree, QStringLiteral("push-button"), QStringLiteral("Konfiguracja programu"))
                    ->has("checked"));
    press(QStringLiteral("Cancel"));
    // Back to the humour page, which has no links of its own to Tab through.
    press(QStringLiteral("Humor"));
    treeWith(QStringLiteral("document-web"), QStringLiteral("Rozbudzik! - Humor"));

    // The keyboard alone: Tab to the configuration button, Space opens the configuration with the
    // focus in its page list, Tab to "Pokaż okno na środku ekranu", Space ticks it, Tab to the confirm
    // button, Enter confirms; the setting is stored at once.
    const QStringList windows = m_user->visibleWindows(QStringLiteral("^Rozbudzik!$"));
    ASSERT_FALSE(windows.isEmpty());
    ASSERT_TRUE(m_user->focus(windows.first()));
    ASSERT_TRUE(tabTo(QStringLiteral("push-button\tKonfiguracja programu"))) << focused().toStdString();
    m_user->key(QStringLiteral("space"));
    treeWith(QStringLiteral("list"), QStringLiteral("Strony konfiguracji"));
    EXPECT_EQ(focused(), QStringLiteral("list-item\tOgólne"));
    ASSERT_TRUE(tabTo(QStringLiteral("check-box\tPokaż okno na środku ekranu"))) << focused().toStdString();
    m_user->key(QStringLiteral("space"));
    ASSERT_TRUE(tabTo(QStringLiteral("push-button\tApply"))) << focused().toStdString();
    m_user->key(QStringLiteral("Return"));
    EXPECT_TRUE(test::pollUntil(
        [this] {
            const QByteArray stored = test::readFile(configPath());
            return stored.size() == int(SettingsRecord::Size) && stored[SettingsRecord::WindowPosAt] == 1;
        },
        10000))
        << "Pokaż okno na środku ekranu was not stored";
    EXPECT_EQ(focused(), QStringLiteral("push-button\tKonfiguracja programu"));

    // A dialog from the keyboard: "Wybierz" on the second page opens the news-source picker, named by
    // its title; Esc closes it as "Anuluj" does.
    m_user->key(QStringLiteral("space"));
    treeWith(QStringLiteral("list"), QStringLiteral("Strony konfiguracji"));
    m_user->key(QStringLiteral("Down"));
    ASSERT_TRUE(tabTo(QStringLiteral("push-button\tWybierz źródło wiadomości"))) << focused().toStdString();
    m_user->key(QStringLiteral("space"));
    QStringList pickers;
    ASSERT_TRUE(test::pollUntil(
        [&] { return !(pickers = m_user->visibleWindows(QStringLiteral("^Wiadomości RSS"))).isEmpty(); },
        15000));
    tree = treeWith(QStringLiteral("dialog"), QStringLiteral("Wiadomości RSS"));
    EXPECT_TRUE(findNode(tree, QStringLiteral("push-button"), QStringLiteral("Anuluj")));
    ASSERT_TRUE(m_user->focus(pickers.first()));
    m_user->key(QStringLiteral("Escape"));
    EXPECT_TRUE(test::pollUntil(
        [&] { return m_user->visibleWindows(QStringLiteral("^Wiadomości RSS")).isEmpty(); }, 10000))
        << "Esc did not close the picker";
}

} // namespace
