#include "core/platform/linux/DesktopUrlOpener.h"

#include "LogCapture.h"
#include "core/platform/linux/LinuxClock.h"
#include "core/platform/linux/MemoryNavigationSound.h"

#include <QDesktopServices>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// Catches what would go to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Qt calls this slot by the name given as a string to setUrlHandler, so renaming it would
    // break the test only at run time.
    void open(const QUrl &url) { urls << url; }
};

TEST(DesktopUrlOpener, HandsTheAddressToTheDesktop)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    rz::DesktopUrlOpener opener;
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("http://127.0.0.1:1/go.php?to=qx"))));
    // Removed before the first ASSERT, which may leave the test early, so that no handler still
    // points at the destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(), QStringLiteral("http://127.0.0.1:1/go.php?to=qx"));
}

// An address the desktop does not take is returned as false and logged: the window's buttons drop
// the result, and before, nothing told why a click opened nothing.
TEST(DesktopUrlOpener, AnAddressTheDesktopDoesNotTakeIsLogged)
{
    rz::test::LogCapture log;
    rz::DesktopUrlOpener opener;
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("http://[::1"))));
    EXPECT_TRUE(log.warned("rozbudzik.links", QStringLiteral("http://[::1")));
}

TEST(MemoryNavigationSound, GivesBackWhatWasWritten)
{
    rz::MemoryNavigationSound sound;
    EXPECT_EQ(sound.read(), QString());
    EXPECT_TRUE(sound.write(QStringLiteral("a.wav")));
    EXPECT_EQ(sound.read(), QStringLiteral("a.wav"));
}

TEST(LinuxClock, IsLocalTime)
{
    const QDateTime now = rz::LinuxClock().now();
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
}

} // namespace

#include "DesktopUrlOpenerTest.moc"
