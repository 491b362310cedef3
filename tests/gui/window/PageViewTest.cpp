// The page view with a scripted web view (no engine): what its busy panel and connection-error
// panel show for each state of a page's loading, and the error text whole in any font.
#include "gui/window/PageView.h"

#include "Printers.h"
#include "ScriptedWebView.h"
#include "core/content/LoadFailure.h"
#include "gui/widgets/ProgramFont.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

class PageViewTest : public ::testing::Test
{
protected:
    PageViewTest() { m_page.setFont(programFont()); }
    template <typename T> T *part(const char *name) const
    {
        T *found = m_page.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    PageView m_page { [](QWidget *parent) {
        auto view = std::make_unique<test::ScriptedWebView>();
        view->control = new QWidget(parent);
        return view;
    } };
};

TEST_F(PageViewTest, ShowsEachStateOfALoad)
{
    auto *busyPanel = part<QFrame>("pnProgress");
    auto *progress = part<QLabel>("lbProgress");
    auto *gauge = part<QProgressBar>("pbProgress");
    auto *errorPanel = part<QFrame>("pnConnError");
    auto *server = part<QLabel>("lbConnServer");

    // Idle.
    EXPECT_TRUE(busyPanel->isHidden());
    EXPECT_EQ(progress->text(), QStringLiteral("Wyszukiwanie serwera..."));
    EXPECT_TRUE(gauge->isHidden());
    EXPECT_TRUE(errorPanel->isHidden());
    EXPECT_EQ(server->text(), QStringLiteral("Connecting..."));
    EXPECT_EQ(part<QLabel>("lbConnError")->text(),
        QStringLiteral("Program nie może połączyć się z głownym serwerem. Sprawdź, czy komputer jest "
                       "podłączony do Internetu."));
    EXPECT_EQ(part<QPushButton>("btConnError")->text(), QStringLiteral("Więcej informacji"));

    // Busy, though the page view is not on the screen; the gauge from 0.
    gauge->setValue(70);
    m_page.setBusy(true);
    EXPECT_FALSE(m_page.isVisible());
    EXPECT_FALSE(busyPanel->isHidden());
    EXPECT_EQ(gauge->value(), 0);

    // A failed server and the next one tried.
    m_page.setConnErrorVisible(true);
    m_page.setConnServerText(QStringLiteral("Łączenie z b.test/"));
    EXPECT_FALSE(errorPanel->isHidden());
    EXPECT_EQ(server->text(), QStringLiteral("Łączenie z b.test/"));

    // Downloading, with the gauge.
    m_page.setConnErrorVisible(false);
    m_page.showProgressState(ProgressState::Downloading);
    m_page.setGauge(40, 200);
    EXPECT_TRUE(errorPanel->isHidden());
    EXPECT_EQ(progress->text(), QStringLiteral("Pobieranie..."));
    EXPECT_FALSE(gauge->isHidden());
    EXPECT_EQ(gauge->maximum(), 200);
    EXPECT_EQ(gauge->value(), 40);

    // Searching again hides the gauge; the end of the load hides the panel.
    m_page.showProgressState(ProgressState::Searching);
    EXPECT_EQ(progress->text(), QStringLiteral("Wyszukiwanie serwera..."));
    EXPECT_TRUE(gauge->isHidden());
    m_page.setBusy(false);
    EXPECT_TRUE(busyPanel->isHidden());
}

TEST_F(PageViewTest, TheConnectionErrorTextShowsWholeWhateverTheDesktopsFont)
{
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPixelSize(11);
    QFont large = wide;
    large.setPixelSize(16);
    auto *panel = part<QFrame>("pnConnError");
    auto *text = part<QLabel>("lbConnError");
    auto *server = part<QLabel>("lbConnServer");
    const auto expectWhole = [&](const QFont &font) {
        const QString what = font.family() + QString::number(font.pixelSize());
        ASSERT_FALSE(panel->isHidden());
        EXPECT_EQ(text->geometry().topLeft(), QPoint(31, 10)) << what.toStdString();
        EXPECT_EQ(text->width(), 270);
        EXPECT_GE(text->height(), 26);
        EXPECT_LE(text->heightForWidth(270), text->height()) << "every line of " << what.toStdString();
        EXPECT_GE(server->y(), text->geometry().bottom()) << what.toStdString();
        EXPECT_GE(server->height(), server->fontMetrics().height());
        EXPECT_LE(server->geometry().bottom(), panel->height() - 1);
        EXPECT_EQ(panel->geometry().bottom(), 300) << "the panel grows upwards";
        EXPECT_GE(panel->height(), 51);
        EXPECT_EQ(part<QPushButton>("btConnError")->geometry(), QRect(320, 12, 86, 20));
    };
    // The font set while the panel is hidden, then shown.
    for (const QFont &font : { programFont(), wide, large }) {
        m_page.setFont(font);
        m_page.setConnErrorVisible(true);
        expectWhole(font);
        m_page.setConnErrorVisible(false);
        EXPECT_TRUE(panel->isHidden());
    }
    // The font changed while the panel shows.
    m_page.setConnErrorVisible(true);
    m_page.setFont(wide);
    expectWhole(wide);
    // A longer sentence on why the request failed, set while the panel shows and while it is hidden.
    const QString longest = loadFailureText({ LoadFailureKind::NotContentPage,
        QStringLiteral("tresci.przyklad-dlugiej-nazwy.example.pl:8080/"), 0 });
    m_page.setFont(large);
    m_page.setConnErrorText(longest);
    EXPECT_EQ(text->text(), longest);
    expectWhole(large);
    m_page.setConnErrorVisible(false);
    m_page.setConnErrorText(loadFailureText({}));
    m_page.setConnErrorText(longest + longest);
    m_page.setConnErrorVisible(true);
    expectWhole(large);
}

// The web view is one stop of Tab, but a page draws no mark of its own where nothing in it has
// the focus: the page view draws one around it while the keyboard has brought the focus there.
TEST(PageViewFocus, TheViewReachedByTabShowsAFocusMark)
{
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("przed"), &window);
    QWidget *control = nullptr;
    auto *page = new PageView(
        [&control](QWidget *parent) {
            auto view = std::make_unique<test::ScriptedWebView>();
            view->control = control = new QWidget(parent);
            control->setFocusPolicy(Qt::StrongFocus);
            return view;
        },
        &window);
    page->setGeometry(0, 30, 200, 150);
    window.resize(200, 180);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto marked = [page, control] {
        const QImage shot = page->grab().toImage();
        const QPoint corner = control->geometry().topLeft();
        int black = 0;
        for (int x = corner.x(); x < corner.x() + control->width(); ++x)
            black += shot.pixelColor(x, corner.y()) == QColor(Qt::black);
        return black;
    };
    before->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(marked(), 0);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_GT(marked(), 20);
    QTest::keyClick(control, Qt::Key_Backtab);
    ASSERT_TRUE(before->hasFocus());
    EXPECT_EQ(marked(), 0);
}

} // namespace
} // namespace rz
