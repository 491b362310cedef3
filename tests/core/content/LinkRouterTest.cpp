#include "core/content/LinkRouter.h"

#include <QList>
#include <gtest/gtest.h>

namespace rz {
namespace {

class LinkRouterTest : public ::testing::Test
{
protected:
    qint64 m_now = 0;
    LinkRouter m_router { [this] { return m_now; } };
    QList<QUrl> m_links;
    QList<QUrl> m_windows;

    void routeLinks()
    {
        m_router.setLinkHandler([this](const QUrl &u) { m_links << u; });
    }
    void routeWindows()
    {
        m_router.setNewWindowHandler([this](const QUrl &u) { m_windows << u; });
    }
};

const QUrl web(QStringLiteral("https://example.com/"));
const QUrl mail(QStringLiteral("mailto:a@example.com"));
const QUrl ssh(QStringLiteral("ssh://evil.example/"));

TEST_F(LinkRouterTest, WithoutHandlersNothingLeaves)
{
    EXPECT_FALSE(m_router.linksGoOutside());
    EXPECT_FALSE(m_router.newWindowsGoOutside());
    m_router.openLink(web);
    m_router.openNewWindow(web);
    EXPECT_TRUE(m_links.isEmpty());
    EXPECT_TRUE(m_windows.isEmpty());
}

// The main window's view opens new windows outside and keeps its links; the connection-problems
// dialog's view has only a link handler, which then takes new windows too.
TEST_F(LinkRouterTest, NewWindowsGoToTheirHandlerElseToTheLinkHandler)
{
    routeWindows();
    EXPECT_FALSE(m_router.linksGoOutside());
    EXPECT_TRUE(m_router.newWindowsGoOutside());
    m_router.openLink(web);
    m_router.openNewWindow(mail);
    EXPECT_TRUE(m_links.isEmpty());
    EXPECT_EQ(m_windows, QList<QUrl>({ mail }));

    m_router.setNewWindowHandler({});
    routeLinks();
    m_now = 2000;
    m_router.openNewWindow(web);
    m_router.openLink(mail);
    EXPECT_EQ(m_links, QList<QUrl>({ web, mail }));
    EXPECT_EQ(m_windows, QList<QUrl>({ mail }));
}

// Only web and mail addresses leave. A dropped one still takes its share, so a page that asks in a
// loop for other programs' schemes cannot flood the log either.
TEST_F(LinkRouterTest, OnlyWebAndMailAddressesLeaveAndADroppedOneStillCounts)
{
    routeLinks();
    routeWindows();
    m_router.openLink(ssh);
    m_router.openNewWindow(QUrl(QStringLiteral("file:///etc/passwd")));
    m_router.openLink(mail);
    m_router.openLink(web);
    EXPECT_EQ(m_links, QList<QUrl>({ mail }));
    EXPECT_TRUE(m_windows.isEmpty());
    m_now = 1000;
    m_router.openLink(web);
    EXPECT_EQ(m_links, QList<QUrl>({ mail, web }));
    EXPECT_FALSE(LinkRouter::mayLeave(ssh));
    EXPECT_TRUE(LinkRouter::mayLeave(mail));
}

// Links and new windows share one limit: a page that asks in a loop gets a few a second.
TEST_F(LinkRouterTest, LinksAndNewWindowsShareOneLimit)
{
    routeLinks();
    routeWindows();
    for (int i = 0; i < 4; ++i) {
        m_router.openLink(web);
        m_router.openNewWindow(web);
    }
    EXPECT_EQ(m_links.size() + m_windows.size(), OpenLimit::PerSecond);
    EXPECT_EQ(m_links.size(), 2);
    m_now = 1000;
    m_router.openNewWindow(web);
    EXPECT_EQ(m_windows.size(), 2);
}

} // namespace
} // namespace rz
