/*
 * Compares the HTML table of the day's notes with markup spelled out by the two helpers below. A
 * note gets a row when its day and month match the given date, whatever its year, and rows keep
 * the order of the input. Birthdays and anniversaries add the difference in years to the heading.
 * Stored text is escaped before it enters the markup, and with no matching note the result is an
 * empty string. The last tests cover the template filler and the store, which takes the date from
 * its clock.
 */
#include "core/notes/NotesBlock.h"

#include "NotesFakes.h"
#include "core/notes/Calendar.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

using test::makeNote;

// The arguments go in unchanged, so callers must pass heading and description already escaped.
QString row(const QString &icon, const QString &heading, const QString &description)
{
    return QStringLiteral("<tr><td width=\"0%\" valign=\"top\"><img border=\"0\" src=\"") + icon
        + QStringLiteral("\" width=\"12\" height=\"12\" alt=\"\"></td><td width=\"100%\">") + heading
        + QStringLiteral("<br><font class=\"c\" style=\"font-size: 7pt;\">") + description
        + QStringLiteral("</font></td></tr>");
}

QString block(const QString &rows)
{
    return QStringLiteral("<br><table border=\"0\" width=\"100%\" align=\"center\" cellspacing=\"0\" "
                          "cellpadding=\"2\">")
        + rows + QStringLiteral("</table>");
}

const QDate Today(2005, 3, 5);

TEST(NotesBlock, BirthdayShowsItsIconHeadingAgeAndDescription)
{
    // The age is the difference of the years, 2005 - 1980 = 25. The braces in the call below make
    // a span over this one record, which must stay alive during it.
    const NoteRecord note
        = makeNote(ntBirthday, QStringLiteral("Ani"), QDate(1980, 3, 5), QStringLiteral("Kupić kwiaty"));
    EXPECT_EQ(renderNotesBlock({ &note, 1 }, Today),
        block(row(QStringLiteral("images/ev_birth.gif"), QStringLiteral("Urodziny Ani (25)"),
            QStringLiteral("Kupić kwiaty"))));
}

TEST(NotesBlock, RowsFollowTypeRulesAndStoreOrder)
{
    struct Case
    {
        const char *name;
        NoteRecord note;
        QString expectedRow; // empty: the note is not today's
    };
    // Four of these six notes fall on 5 March. Escaping changes angle brackets, ampersands and
    // double quotes, while single quotes and CR LF pass through as they are.
    const Case cases[] = {
        { "meeting of next year shows without age",
            makeNote(ntMeeting, QStringLiteral("Janem"), QDate(2006, 3, 5)),
            row(QStringLiteral("images/ev_meet.gif"), QStringLiteral("Spotkanie z Janem"), QString()) },
        { "anniversary of this year is 0 years old",
            makeNote(ntAnniversary, QStringLiteral("ślubu"), QDate(2005, 3, 5), QStringLiteral("a\r\nb")),
            row(QStringLiteral("images/ev_ann.gif"), QStringLiteral("Rocznica ślubu (0)"),
                QStringLiteral("a\r\nb")) },
        { "format characters go in as typed",
            makeNote(ntTask, QStringLiteral("%s 100%"), QDate(2005, 3, 5), QStringLiteral("%d $& %%")),
            row(QStringLiteral("images/ev_task.gif"), QStringLiteral("%s 100%"),
                QStringLiteral("%d $&amp; %%")) },
        { "markup is shown as text, not run",
            makeNote(ntBirthday, QStringLiteral("<b>Ola</b> & \"Jan\""), QDate(2000, 3, 5),
                QStringLiteral("<img src=x onerror=\"alert(1)\">\r\n'a'")),
            row(QStringLiteral("images/ev_birth.gif"),
                QStringLiteral("Urodziny &lt;b&gt;Ola&lt;/b&gt; &amp; &quot;Jan&quot; (5)"),
                QStringLiteral("&lt;img src=x onerror=&quot;alert(1)&quot;&gt;\r\n'a'")) },
        { "another day", makeNote(ntEvent, QStringLiteral("x"), QDate(2005, 3, 6)), QString() },
        { "another month", makeNote(ntEvent, QStringLiteral("x"), QDate(2005, 4, 5)), QString() },
    };
    std::vector<NoteRecord> notes;
    QString rows;
    for (const Case &c : cases) {
        const QString single = renderNotesBlock({ &c.note, 1 }, Today);
        // A note of another day must give no table at all, not an empty one.
        EXPECT_EQ(single, c.expectedRow.isEmpty() ? QString() : block(c.expectedRow)) << c.name;
        notes.push_back(c.note);
        rows += c.expectedRow;
    }
    // Rendered together, the four matching notes share one table, with the rows in the order of
    // the cases.
    EXPECT_EQ(renderNotesBlock(notes, Today), block(rows));
}

TEST(NotesBlock, StoredValuesOutsideTheTablesRenderSafely)
{
    NoteRecord unknownType = makeNote(200, QStringLiteral("Typ"), QDate(2005, 3, 5));
    NoteRecord farYear = makeNote(ntBirthday, QStringLiteral("Ktoś"), QDate(2005, 3, 5));
    // 2005 minus -2147483648 is 2147485653, more than a 32-bit int can hold, so the subtraction
    // needs a wider type.
    farYear.setYear(std::numeric_limits<std::int32_t>::min());
    NoteRecord badMonth = makeNote(ntEvent, QStringLiteral("x"), QDate(2005, 3, 5));
    // Month 13 matches no date, so this note gets no row, while the unknown type before it is
    // drawn as an event.
    badMonth.setMonth(13);
    const std::vector<NoteRecord> notes { unknownType, farYear, badMonth };

    EXPECT_EQ(renderNotesBlock(notes, Today),
        block(row(QStringLiteral("images/ev_event.gif"), QStringLiteral("Typ"), QString())
            + row(QStringLiteral("images/ev_birth.gif"), QStringLiteral("Urodziny Ktoś (2147485653)"),
                QString())));
}

TEST(NotesBlock, NoNoteTodayGivesNothing)
{
    EXPECT_EQ(renderNotesBlock({}, Today), QString());
    const NoteRecord note = makeNote(ntEvent, QStringLiteral("x"), QDate(2005, 3, 5));
    EXPECT_EQ(renderNotesBlock({ &note, 1 }, QDate(2005, 3, 4)), QString());
}

TEST(NotesBlock, IconPathsStayRelativeToThePage)
{
    const NoteRecord note = makeNote(ntEvent, QStringLiteral("x"), QDate(2005, 3, 5));
    EXPECT_EQ(renderNotesBlock({ &note, 1 }, Today),
        block(row(QStringLiteral("images/ev_event.gif"), QStringLiteral("x"), QString())));
}

TEST(NotesBlock, FillTemplateTakesFieldsInOrderAndHalvesPercents)
{
    // The inserted a%s is not scanned again, or its %s would take the 7. The double percent
    // becomes one, while the unknown %x and the lone percent at the end stay.
    EXPECT_EQ(fillTemplate(u"%s-%d-%%-%x-%", { u"a%s", u"7" }), QStringLiteral("a%s-7-%-%x-%"));
    // A field with no value left becomes empty text.
    EXPECT_EQ(fillTemplate(u"%s%s", { u"a" }), QStringLiteral("a"));
}

TEST(NotesBlock, StoreRendersTodayFromItsClock)
{
    test::FakeClock clock(QDateTime(Today, QTime(8, 0)));
    TCalendar store(nullptr, QStringLiteral("/nonexistent/calendar.dat"), clock);
    store.insert(makeNote(ntEvent, QStringLiteral("x"), QDate(2001, 3, 5)));
    EXPECT_FALSE(store.renderBlock().isEmpty());
    // The store asks the clock at each rendering: on 6 March the note of 5 March is gone without
    // any change to the store.
    clock.set(clock.now().addDays(1));
    EXPECT_TRUE(store.renderBlock().isEmpty());
}

} // namespace
} // namespace rz
