#include "core/notes/MergeCalendar.h"

#include "NotesFakes.h"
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
    void addNoteOn(QDate date) { store.insert(test::makeNote(ntTask, QStringLiteral("Zadanie $&"), date)); }

    test::FakeClock clock { QDateTime(QDate(2005, 3, 5), QTime(9, 0)) };
    test::FakeMessageBoxes boxes;
    TCalendar store { nullptr, QStringLiteral("/nonexistent/calendar.dat"), clock, boxes };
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
        TCalendar fresh(nullptr, QString(), clock, boxes);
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

} // namespace
} // namespace rz
