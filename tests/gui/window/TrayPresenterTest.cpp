// What the tray shows of the page loading, with a scripted view and a real loader: the pictures of
// the system class, the first day's balloon and file type, and when the window is asked to show.
#include "gui/window/TrayPresenter.h"

#include "FakeOneShotTimer.h"
#include "FakeServices.h"
#include "ScriptedWebView.h"
#include "base/DateValue.h"
#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "gui/window/TrayIcon.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

const QString Ok = QStringLiteral("<html><body>humor<!--QX_OK--></body></html>");

class TrayPresenterTest : public ::testing::Test
{
protected:
    TrayPresenterTest()
    {
        m_state.serverList
            = QStringList { QStringLiteral("a.test/"), QStringLiteral("b.test/"), QStringLiteral("c.test/") };
        m_state.settings.setFirstRunDate(toDateValue(QDate(2020, 1, 1)));
    }

    // A tray (or none) and its presenter following the loader; counts the requests to show.
    void create(bool trayAvailable)
    {
        m_presenter.reset();
        m_tray = std::make_unique<TrayIcon>(trayAvailable);
        m_presenter = std::make_unique<TrayPresenter>(*m_tray, m_state, m_platform.services);
        m_presenter->follow(m_loader);
        m_presenter->setReady(false);
        m_showRequests = 0;
        QObject::connect(
            m_presenter.get(), &TrayPresenter::showWindowRequested, [this] { ++m_showRequests; });
    }
    void deliverPage()
    {
        m_loader.pressPageButton(PageButton::Humour, true);
        m_view.deliver(Ok);
    }
    QSystemTrayIcon *icon() const { return m_tray->findChild<QSystemTrayIcon *>(); }
    QImage iconImage() const { return icon()->icon().pixmap(16, 16).toImage(); }
    static QImage pictureImage(int index) { return TrayIcon::picture(index).pixmap(16, 16).toImage(); }

    AppState m_state;
    test::FakePlatform m_platform;
    test::ScriptedWebView m_view;
    test::FakeOneShotTimer m_retry;
    test::FakeOneShotTimer m_loadTimer;
    PageLoader m_loader { m_state, *m_platform.facts, m_view, m_retry, m_loadTimer };
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<TrayPresenter> m_presenter;
    int m_showRequests = 0;
};

TEST_F(TrayPresenterTest, AReadyPageTurnsTheTrayReadyInThePicturesOfTheSystemClass)
{
    struct Case
    {
        int major, minor;
        int grey, coloured;
    };
    const Case cases[] = {
        { 6, 1, 2, 3 }, // class 4
        { 5, 0, 2, 3 }, // class 3
        { 4, 90, 2, 3 }, // class 2
        { 4, 10, 0, 1 }, // class 1
        { 6, 0, 0, 1 }, // class 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        m_platform.facts->major = c.major;
        m_platform.facts->minor = c.minor;
        create(true);
        EXPECT_EQ(iconImage(), pictureImage(c.grey));
        EXPECT_EQ(icon()->toolTip(), QStringLiteral("Rozbudzik! - Pobieranie..."));
        m_loader.pressPageButton(PageButton::Humour, true);
        m_view.refuse();
        EXPECT_EQ(iconImage(), pictureImage(c.grey)) << "a failed page leaves it grey";
        m_retry.fireNow();
        m_view.deliver(Ok);
        EXPECT_EQ(iconImage(), pictureImage(c.coloured));
        EXPECT_EQ(icon()->toolTip(), QStringLiteral("Rozbudzik! - Gotowe!"));
    }
    EXPECT_NE(pictureImage(0), pictureImage(1));
    EXPECT_NE(pictureImage(1), pictureImage(3));
}

TEST_F(TrayPresenterTest, OnTheFirstDayOfUseTheFileTypeIsRegisteredOnceThePageIsReady)
{
    m_state.settings.setFirstRunDate(toDateValue(m_platform.clock->now().date()));
    create(true);
    deliverPage();
    EXPECT_TRUE(m_platform.fileTypes->registered.isEmpty()) << "the ready page does not wait for it";
    QCoreApplication::processEvents();
    EXPECT_EQ(m_platform.fileTypes->registered, QStringList { QStringLiteral("qxskin") });

    // Any other day: nothing.
    m_platform.fileTypes->registered.clear();
    m_state.settings.setFirstRunDate(toDateValue(QDate(2020, 1, 1)));
    create(true);
    deliverPage();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_platform.fileTypes->registered.isEmpty());
}

// A ready page asks for the window when the settings say so, and without a tray when the window is
// away (it would be out of reach otherwise); a shown window without a tray stays where it is.
TEST_F(TrayPresenterTest, AReadyPageAsksForTheWindowWhenAskedForOrWithoutATray)
{
    struct Case
    {
        bool tray;
        bool autoShow;
        bool windowShown;
        int requests;
    };
    const Case cases[] = {
        { true, false, false, 0 },
        { true, true, false, 1 },
        { true, true, true, 1 },
        { false, false, false, 1 },
        { false, false, true, 0 },
        { false, true, true, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
            << "tray " << c.tray << ", auto show " << c.autoShow << ", shown " << c.windowShown);
        m_state.settings.setAutoShow(c.autoShow);
        create(c.tray);
        m_presenter->setWindowShown(c.windowShown);
        deliverPage();
        EXPECT_EQ(m_showRequests, c.requests);
    }
}

// Without a tray nothing else tells that no server gives a page: the first failed round asks for
// the window, later rounds do not; with a tray the grey icon tells it.
TEST_F(TrayPresenterTest, WithoutATrayTheFirstFailedRoundAsksForTheWindowOnce)
{
    struct Case
    {
        bool tray;
        bool windowShown;
        int requests;
    };
    for (const Case c : { Case { false, false, 1 }, Case { false, true, 0 }, Case { true, false, 0 } }) {
        SCOPED_TRACE(testing::Message() << "tray " << c.tray << ", shown " << c.windowShown);
        create(c.tray);
        m_presenter->setWindowShown(c.windowShown);
        m_state.serverIndex = 0;
        m_loader.pressPageButton(PageButton::Humour, true);
        m_view.refuse();
        m_retry.fireNow();
        m_view.refuse();
        EXPECT_EQ(m_showRequests, 0) << "the round is not over";
        for (int i = 0; i < 7; ++i) {
            m_retry.fireNow();
            m_view.refuse();
        }
        EXPECT_EQ(m_showRequests, c.requests);
    }
}

} // namespace
} // namespace rz
