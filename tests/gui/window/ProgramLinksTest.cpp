// The links that leave the program: the redirect addresses follow the current server, and without
// a server root they lead nowhere while the maker's mail and the licence still open.
#include "gui/window/ProgramLinks.h"

#include "FakeServices.h"
#include "Printers.h"
#include "core/app/AppState.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace rz {
namespace {

using Handler = void (ProgramLinks::*)();

struct Link
{
    const char *name;
    Handler click;
    // Where it leads on the server root "https://b.test:8443/rz/"; empty where it leads there
    // without any root.
    QString onServer;
};

class ProgramLinksTest : public ::testing::Test
{
protected:
    ProgramLinksTest()
    {
        m_state.serverList
            = { QStringLiteral("a.test/"), QStringLiteral("https://b.test:8443/rz/"), QString() };
        m_state.paths.executableFolder = QStringLiteral("/opt/rz/bin/");
    }

    QList<QUrl> click(Handler handler)
    {
        m_opener.opened.clear();
        (m_links.*handler)();
        return m_opener.opened;
    }

    AppState m_state;
    test::FakeUrlOpener m_opener;
    ProgramLinks m_links { m_state, m_opener };
};

TEST_F(ProgramLinksTest, RedirectsFollowTheCurrentServerAndLeadNowhereWithoutARoot)
{
    const QUrl licence = QUrl::fromLocalFile(m_state.paths.licenceFile());
    const Link links[] = {
        { "btMail", &ProgramLinks::btMailClick,
            QStringLiteral("https://b.test:8443/rz/go.php?to=sendfriend") },
        { "btWeb", &ProgramLinks::btWebClick, QStringLiteral("https://b.test:8443/rz/go.php?to=qx") },
        { "URLLabel1", &ProgramLinks::URLLabel1Click,
            QStringLiteral("https://b.test:8443/rz/go.php?to=skins") },
        { "urlWeb", &ProgramLinks::urlWebClick, QStringLiteral("https://b.test:8443/rz/go.php?to=kalmora") },
    };
    for (const Link &link : links) {
        SCOPED_TRACE(link.name);
        m_state.serverIndex = 1;
        EXPECT_EQ(click(link.click), QList<QUrl> { QUrl(link.onServer) });
        // A place without a root (the local content not serving yet): nothing opens, not even an
        // empty address the desktop would turn into an error of its own.
        m_state.serverIndex = 2;
        EXPECT_EQ(click(link.click), QList<QUrl> {});
    }

    // The maker's mail and the licence do not depend on a server.
    for (const int server : { 1, 2 }) {
        SCOPED_TRACE(server);
        m_state.serverIndex = server;
        EXPECT_EQ(
            click(&ProgramLinks::urlMailClick), QList<QUrl> { QUrl(QStringLiteral("mailto:qx@kalmora.pl")) });
        EXPECT_EQ(click(&ProgramLinks::urlLicenseClick), QList<QUrl> { licence });
    }
}

} // namespace
} // namespace rz
