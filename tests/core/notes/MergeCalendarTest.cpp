#include "core/notes/MergeCalendar.h"

#include "FakeOneShotTimer.h"
#include "NotesFakes.h"
#include "ScriptedWebView.h"
#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "core/content/WebView.h"
#include "core/notes/Calendar.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

// A loaded page as a body string; replaceFirstInBody behaves as the web-view interface promises.
class FakeWebView final : public WebView
{
public:
    void navigate(const QString &) override { }
    bool isBusy() const override { return false; }
    QString documentSource() const override
    {
        return hasDocument ? QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>")
                           : QString();
    }
    void replaceFirstInBody(const QString &marker, const QString &text) override
    {
        ++replaceCalls;
        const qsizetype at = body.indexOf(marker);
        if (hasDocument && at >= 0)
            body.replace(at, marker.size(), text);
    }
    void focusDocument() override { }
    void setUserAgent(const QString &) override { }
    void stop() override { }
    int cleanHistory(const HistoryFilter &) override { return 0; }
    void showContent(const QByteArray &, const QString &) override { }
    void setExternalLinkHandler(std::function<void(const QUrl &)>) override { }
    void setNewWindowHandler(std::function<void(const QUrl &)>) override { }

    bool hasDocument = true;
    QString body;
    int replaceCalls = 0;
};

class MergeCalendarTest : public ::testing::Test
{
protected:
    // A JavaScript string replacement would expand $& to the matched marker; the title carries it
    // to prove that the text arrives literally.
    void addNoteOn(QDate date) { store.insert(test::makeNote(ntTask, QStringLiteral("Zadanie $&"), date)); }

    test::FakeClock clock { QDateTime(QDate(2005, 3, 5), QTime(9, 0)) };
    TCalendar store { nullptr, QStringLiteral("/nonexistent/calendar.dat"), clock };
    FakeWebView view;
};

TEST_F(MergeCalendarTest, BlockGoesAtTheFirstMarkerOnly)
{
    addNoteOn(QDate(2005, 3, 5));
    view.body = QStringLiteral("a<!--QX_CALENDAR-->b<!--QX_CALENDAR-->c");

    mergeCalendar(view, store);
    EXPECT_EQ(view.body, QStringLiteral("a") + store.renderBlock() + QStringLiteral("b<!--QX_CALENDAR-->c"));
    EXPECT_TRUE(view.body.contains(QStringLiteral("Zadanie $&")));
}

TEST_F(MergeCalendarTest, PageStaysAsLoadedWhenThereIsNothingToMerge)
{
    struct Case
    {
        const char *name;
        bool hasDocument;
        QString body;
        bool noteToday;
    };
    const Case cases[] = {
        { "no note today", true, QStringLiteral("a<!--QX_CALENDAR-->b"), false },
        { "no marker", true, QStringLiteral("humour"), true },
        { "marker in other letter case", true, QStringLiteral("<!--qx_calendar-->"), true },
        { "no document", false, QStringLiteral("<!--QX_CALENDAR-->"), true },
    };
    for (const Case &c : cases) {
        TCalendar fresh(nullptr, QString(), clock);
        fresh.insert(test::makeNote(
            ntEvent, QStringLiteral("x"), c.noteToday ? QDate(2005, 3, 5) : QDate(2005, 3, 6)));
        view.hasDocument = c.hasDocument;
        view.body = c.body;
        view.replaceCalls = 0;

        mergeCalendar(view, fresh);
        EXPECT_EQ(view.body, c.body) << c.name;
        EXPECT_EQ(view.replaceCalls, 0) << c.name;
    }
}

// The merge follows the loader by itself: each delivered page gets the store's block, from the store
// there is at that moment; a failed page, or no store yet, is left alone.
TEST_F(MergeCalendarTest, EveryDeliveredPageGetsTheNotesOfTheStoreThereIsThen)
{
    AppState state;
    state.serverList = QStringList { QStringLiteral("a.test/"), QStringLiteral("b.test/") };
    test::FakeMachineFacts facts;
    test::ScriptedWebView pageView;
    test::FakeOneShotTimer retry;
    test::FakeOneShotTimer loadTimer;
    PageLoader loader(state, facts, pageView, retry, loadTimer);
    const TCalendar *current = nullptr;
    CalendarMerge merge(loader, pageView, [&] { return current; });
    addNoteOn(QDate(2005, 3, 5));
    const QString page = QStringLiteral("<html><body><!--QX_OK--><!--QX_CALENDAR--></body></html>");
    const QString expected = QStringLiteral("<!--QX_CALENDAR--> -> ") + store.renderBlock();

    loader.pressPageButton(PageButton::Info);
    pageView.deliver(page);
    EXPECT_TRUE(pageView.replacements.isEmpty()) << "no store yet";

    current = &store;
    loader.pressPageButton(PageButton::Info, true);
    pageView.refuse();
    EXPECT_TRUE(pageView.replacements.isEmpty()) << "a failed page is not merged";
    retry.fireNow();
    pageView.deliver(page);
    EXPECT_EQ(pageView.replacements, QStringList { expected });
    loader.pressPageButton(PageButton::Info, true);
    pageView.deliver(page);
    EXPECT_EQ(pageView.replacements, QStringList({ expected, expected }));
}

} // namespace
} // namespace rz
