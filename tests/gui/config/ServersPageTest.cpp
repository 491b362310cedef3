// The configuration page that names the content servers: what it shows and gives back, the check
// of what is typed, and, in the main window, a confirmation that saves the servers beside the
// settings and uses them from the next request on, or stops at an address that is none.
#include "gui/config/ServersPage.h"

#include "Children.h"
#include "MainWindowFixture.h"
#include "core/app/ServerChoice.h"
#include "gui/config/ConfigPage.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/window/ConfigurationFlow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <sys/stat.h>

namespace rz {
namespace {

// Exercises the page first on its own and then inside a whole main window. The standalone test
// fills the page, edits its fields and compares the list it gives back, the index of the first
// fault and the colours. The window tests name servers before the window is created if they need
// them, open the page, type, press OK, and then look at the shared state, the recorded messages
// and the file on disk. Controls are found by object name, so renaming one breaks these tests.
QLineEdit *field(const QWidget &page, int number)
{
    // Field names count from 1, while firstInvalid() and the marked lists count from 0: index 1 is
    // edServer2.
    return test::child<QLineEdit>(page, QStringLiteral("edServer%1").arg(number).toUtf8().constData());
}

QString problemText(const QWidget &page)
{
    return test::child<QLabel>(page, "lbServersProblem")->text();
}

TEST(ServersPage, ShowsTheNamedServersAndMarksWhatIsNoAddress)
{
    ServersPage page;
    // Four servers go into three fields. The fourth is dropped, so servers() gives back three.
    page.fill({ "a.example", "https://b.example/rz/", "c.example:81", "d.example" }, false);
    EXPECT_EQ(field(page, 1)->text(), "a.example");
    EXPECT_EQ(field(page, 3)->text(), "c.example:81") << "three places";
    EXPECT_EQ(page.servers(), QStringList({ "a.example", "https://b.example/rz/", "c.example:81" }));
    EXPECT_EQ(page.firstInvalid(), -1);
    EXPECT_TRUE(problemText(page).isEmpty());
    // Taken while all three addresses are valid, so that any other text colour later means a field
    // is marked.
    const QColor normal = field(page, 1)->palette().color(QPalette::Text);

    const struct
    {
        QString first, second, third;
        int firstInvalid;
        QList<int> marked; // the fields in the colour of a fault
        // What servers() should return: trimmed and without the empty fields, but with the faulty
        // addresses still in it. The second case turns three fields into two entries.
        QStringList servers;
        const char *problem; // empty: none
    } cases[] = {
        { "", "", "", -1, {}, {}, "" },
        { "  a.example  ", "", "http://b.example", -1, {}, { "a.example", "http://b.example" }, "" },
        { "a.example", "ftp://b.example", "", 1, { 1 }, { "a.example", "ftp://b.example" },
            "Adres serwera 2 jest niepoprawny." },
        { "a b", "c.example:99999", "", 0, { 0, 1 }, { "a b", "c.example:99999" },
            "Adresy serwerów 1, 2 są niepoprawne." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " | " + c.second.toStdString());
        // Typed, not filled: the check follows the keys.
        field(page, 1)->clear();
        // keyClicks adds to the text already there, which is why the field is cleared first. Until
        // fields 2 and 3 are set they still hold the previous case, so nothing is checked before
        // that.
        QTest::keyClicks(field(page, 1), c.first);
        field(page, 2)->setText(c.second);
        field(page, 3)->setText(c.third);
        EXPECT_EQ(page.firstInvalid(), c.firstInvalid);
        EXPECT_EQ(page.servers(), c.servers);
        EXPECT_EQ(problemText(page), QString::fromUtf8(c.problem));
        // Compares both ways: a marked field must differ from the normal colour and an unmarked
        // one must not, which also shows that marks from the case before are gone.
        for (int i = 0; i < ServersPage::Fields; ++i) {
            EXPECT_EQ(field(page, i + 1)->palette().color(QPalette::Text) != normal, c.marked.contains(i))
                << "field " << i + 1;
        }
    }

    // ROZBUDZIK_SERVERS stands in for what the page names: it says so.
    page.fill({}, true);
    EXPECT_TRUE(problemText(page).contains(QLatin1String("ROZBUDZIK_SERVERS")));
}

class ServersConfigTest : public test::MainWindowFixture
{
protected:
    void openServersPage()
    {
        m_window->btConfigClick();
        // The rows of lbConfig follow the ConfigPage values, so a page's enum value selects it.
        part<QListWidget>("lbConfig")->setCurrentRow(ConfigPage::Servers);
    }
    bool configurationShown() const { return part<QStackedWidget>("nbMain")->currentIndex() == 1; }
    // click() runs the connected handlers before it returns, so a test can check the outcome on
    // the next line.
    void confirm() { part<TGraphicButton>("btCfgOK")->click(); }
};

TEST_F(ServersConfigTest, ConfirmingSavesTheServersBesideTheSettingsAndTheNextRequestGoesThere)
{
    m_state.servers.setNamedServers({ "old.example" });
    create();
    openServersPage();
    EXPECT_EQ(part<QLineEdit>("edServer1")->text(), "old.example") << "what the configuration names";
    // Spaces around the first address and an empty second field show that the save trims and
    // closes gaps.
    part<QLineEdit>("edServer1")->setText(" https://tls.example:8443/rz ");
    part<QLineEdit>("edServer2")->clear();
    part<QLineEdit>("edServer3")->setText("127.0.0.1:8701");
    confirm();

    EXPECT_FALSE(configurationShown());
    EXPECT_TRUE(m_messages.shown.isEmpty());
    EXPECT_EQ(m_state.paths.serversFile,
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Kalmora/QX/Servers"));
    // The file holds the addresses as typed, trimmed, one per line. The list in use, checked next,
    // has a slash at the end of each, so that a query can be appended directly.
    EXPECT_EQ(test::readFile(m_state.paths.serversFile), "https://tls.example:8443/rz\n127.0.0.1:8701\n");
    EXPECT_EQ(m_state.serverList, QStringList({ "https://tls.example:8443/rz/", "127.0.0.1:8701/" }));
    EXPECT_EQ(m_state.serverIndex, 0);
    m_window->btInfoClick();
    EXPECT_TRUE(m_view->lastAddress().startsWith("https://tls.example:8443/rz/?p=info&"))
        << m_view->lastAddress().toStdString();

    // Opened again: the servers as saved.
    m_window->btConfigClick();
    // The address typed into field 3 comes back in field 2, because the empty place was not saved.
    EXPECT_EQ(part<QLineEdit>("edServer1")->text(), "https://tls.example:8443/rz");
    EXPECT_EQ(part<QLineEdit>("edServer2")->text(), "127.0.0.1:8701");
}

TEST_F(ServersConfigTest, AnAddressThatIsNoneKeepsTheConfigurationOpenAndTakesNothingOver)
{
    create();
    m_window->btConfigClick();
    // A valid change on another page, which must be held back too when one server address is
    // wrong.
    part<QCheckBox>("cbAlwaysTop")->setChecked(!m_state.settings.alwaysTop());
    part<QListWidget>("lbConfig")->setCurrentRow(ConfigPage::Servers);
    part<QLineEdit>("edServer2")->setText("http://bad:port");
    // Leaves the servers page before confirming. Otherwise finding it open afterwards would not
    // prove that OK went back to it.
    part<QListWidget>("lbConfig")->setCurrentRow(ConfigPage::General);
    const QStringList servers = m_state.serverList;
    const bool alwaysTop = m_state.settings.alwaysTop();
    confirm();

    // Stops the test here if no message came, since the next lines index the list.
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0].text, "Błąd konfiguracji - upewnij się, czy wprowadziłeś poprawne dane.");
    EXPECT_EQ(m_messages.shown[0].caption, "Rozbudzik!");
    EXPECT_EQ(m_messages.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(configurationShown());
    EXPECT_EQ(part<QStackedWidget>("nbConfig")->currentIndex(), ConfigPage::Servers) << "where the fault is";
    EXPECT_EQ(m_window->focusWidget(), part<QLineEdit>("edServer2"));
    EXPECT_EQ(m_state.settings.alwaysTop(), alwaysTop);
    EXPECT_EQ(m_state.serverList, servers);
    // No servers file may exist, not even an empty one.
    EXPECT_FALSE(QFile::exists(m_state.paths.serversFile));
}

TEST_F(ServersConfigTest, AServersFileThatCannotBeWrittenSaysWhyAndKeepsTheOldServers)
{
    create();
    // A folder where the file goes.
    ASSERT_TRUE(QDir().mkpath(m_state.paths.serversFile));
    openServersPage();
    part<QLineEdit>("edServer1")->setText("a.example");
    const QStringList servers = m_state.serverList;
    confirm();

    ASSERT_EQ(m_messages.shown.size(), 1);
    // Only the text before the first parenthesis of the template is compared, with the path filled
    // in. What follows depends on the reason the system gives.
    EXPECT_TRUE(m_messages.shown[0].text.startsWith(
        ConfigurationFlow::ServersNotSavedText
            .arg(QDir::toNativeSeparators(m_state.paths.serversFile), QString())
            .section(u'(', 0, 0)))
        << m_messages.shown[0].text.toStdString();
    EXPECT_TRUE(configurationShown());
    EXPECT_EQ(m_state.serverList, servers);
    EXPECT_TRUE(m_state.servers.namedServers().isEmpty());

    // Once the cause is gone, OK again saves.
    ASSERT_TRUE(QDir(m_state.paths.serversFile).removeRecursively());
    // Drops the first failure's message, so that an empty list after the second OK means that this
    // one raised none. The address is still in its field and need not be typed again.
    m_messages.shown.clear();
    confirm();
    EXPECT_TRUE(m_messages.shown.isEmpty());
    EXPECT_EQ(m_state.serverList, QStringList({ "a.example/" }));
}

} // namespace
} // namespace rz
