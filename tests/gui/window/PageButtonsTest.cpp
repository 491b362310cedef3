// The page buttons following a real loader on a scripted view: the selected page, busy, help
// reachable through the local content while the servers fail, and a press as the page asked for.
#include "gui/window/PageButtons.h"

#include "FakeOneShotTimer.h"
#include "FakeServices.h"
#include "ScriptedWebView.h"
#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "gui/widgets/GraphicButton.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace rz {
namespace {

const QString Ok = QStringLiteral("<html><body>humor<!--QX_OK--></body></html>");
constexpr PageButton AllPages[] = { PageButton::Humour, PageButton::Info, PageButton::Help };

class PageButtonsTest : public ::testing::Test
{
protected:
    PageButtonsTest()
    {
        m_state.serverList = QStringList { QStringLiteral("a.test/"), QStringLiteral("b.test/") };
        m_buttons.follow(m_loader);
    }
    // Which buttons show selected and which are enabled, as "s" / "e" per button in order.
    QString look() const
    {
        QString shown;
        for (const PageButton page : AllPages) {
            const TGraphicButton &b = m_buttons.button(page);
            shown += QLatin1String(b.state() == TGraphicButton::gbSelected ? "s" : "-")
                + QLatin1String(b.isEnabled() ? "e " : "- ");
        }
        return shown.trimmed();
    }

    AppState m_state;
    test::FakeMachineFacts m_facts;
    test::ScriptedWebView m_view;
    test::FakeOneShotTimer m_retry;
    test::FakeOneShotTimer m_loadTimer;
    PageLoader m_loader { m_state, m_facts, m_view, m_retry, m_loadTimer };
    QWidget m_window;
    PageButtons m_buttons { m_window };
};

TEST_F(PageButtonsTest, ShowTheSelectedPageAndTheBusyStateOfTheLoader)
{
    EXPECT_EQ(look(), QStringLiteral("-e -e -e"));
    m_loader.pressPageButton(PageButton::Info);
    EXPECT_EQ(look(), QStringLiteral("-- s- --"));
    m_view.refuse();
    EXPECT_EQ(look(), QStringLiteral("-- s- --")) << "no local content to ask for help";

    // The local content serves beside the failing servers: help stays reachable while busy.
    m_state.servers.setLocalContentRoot(QStringLiteral("127.0.0.1:4711/"));
    m_retry.fireNow();
    m_view.refuse();
    EXPECT_EQ(look(), QStringLiteral("-- s- -e"));
    m_loader.pressPageButton(PageButton::Help);
    EXPECT_EQ(look(), QStringLiteral("-- -- se"));
    m_view.deliver(Ok);
    EXPECT_EQ(look(), QStringLiteral("-e -e se"));

    // The configuration takes the selection away and gives it back.
    m_loader.setSelectedPage(std::nullopt);
    EXPECT_EQ(look(), QStringLiteral("-e -e -e"));
    m_loader.setSelectedPage(PageButton::Help);
    EXPECT_EQ(look(), QStringLiteral("-e -e se"));
}

TEST_F(PageButtonsTest, AClickIsReportedAsItsPage)
{
    QList<PageButton> pressed;
    QObject::connect(&m_buttons, &PageButtons::pressed, [&](PageButton page) { pressed << page; });
    for (const PageButton page : AllPages)
        m_buttons.button(page).click();
    EXPECT_EQ(pressed, QList<PageButton>(std::begin(AllPages), std::end(AllPages)));
    EXPECT_TRUE(m_view.navigations.isEmpty()) << "the buttons only report; the window asks the loader";
}

} // namespace
} // namespace rz
