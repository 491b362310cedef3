#include "core/notes/NoteTexts.h"

#include "core/notes/NoteRecord.h"
#include "core/notes/NoteTables.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

struct RowCase
{
    std::uint8_t type;
    const char *title;
    std::uint8_t day;
    std::uint8_t month;
    std::int32_t year;
    const char *date;
    const char *heading;
    QColor colour;
};

TEST(NoteRows, DateHeadingAndColourOfEveryRow)
{
    const RowCase cases[] = {
        { ntEvent, "Koncert", 25, 12, 2026, "25.XII", "Koncert", QColor(255, 248, 240) },
        { ntMeeting, "Jan", 7, 3, 2026, "07.III", "Spotkanie z Jan", QColor(242, 255, 240) },
        // Recurring notes show no years in the list.
        { ntAnniversary, "ślubu", 14, 8, 1999, "14.VIII", "Rocznica ślubu", QColor(255, 255, 240) },
        { ntBirthday, "Ani", 1, 1, 1980, "01.I", "Urodziny Ani", QColor(240, 241, 255) },
        { ntTask, "Zapłacić 50%s", 9, 4, 2026, "09.IV", "Zapłacić 50%s", QColor(255, 240, 240) },
        { ntTask, "Wrzesień", 30, 9, 2026, "30.IX", "Wrzesień", QColor(255, 240, 240) },
        // Values a damaged file may hold: an unknown type is shown as an event, an unknown month by
        // its number, any day with at least two digits.
        { 5, "Jan", 5, 13, 2026, "05.13", "Jan", QColor(255, 248, 240) },
        { 255, "Jan", 0, 0, 0, "00.0", "Jan", QColor(255, 248, 240) },
        { ntMeeting, "", 255, 255, -1, "255.255", "Spotkanie z ", QColor(242, 255, 240) },
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.title);
        NoteRecord note;
        note.setEventType(c.type);
        note.setTitle(QString::fromUtf8(c.title));
        note.setDay(c.day);
        note.setMonth(c.month);
        note.setYear(c.year);
        EXPECT_EQ(noteRowDate(note), QString::fromUtf8(c.date));
        EXPECT_EQ(noteRowHeading(note), QString::fromUtf8(c.heading));
        EXPECT_EQ(typeColour(note.eventType()), c.colour);
    }
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(noteRowDate(10, std::uint8_t(month)),
            QStringLiteral("10.") + QString::fromUtf16(RomanMonths[month - 1]));
}

TEST(NoteDescription, LineBreaksAreCrLfInTheRecordAndCutsKeepThemWhole)
{
    EXPECT_EQ(descriptionForRecord(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(descriptionForRecord(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(descriptionForEditor(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));

    const QString full(200, u'x');
    EXPECT_EQ(descriptionForRecord(full + u'y'), full);
    // A line break counts two characters in the record: 199 characters and a break do not fit,
    // and the cut leaves no lone CR.
    EXPECT_EQ(descriptionForRecord(QString(199, u'x') + QStringLiteral("\nz")), QString(199, u'x'));
    EXPECT_EQ(descriptionForRecord(QString(198, u'x') + QStringLiteral("\nz")),
        QString(198, u'x') + QStringLiteral("\r\n"));
    // A character outside the basic plane is cut whole or not at all.
    EXPECT_EQ(descriptionForRecord(QString(199, u'x') + QStringLiteral("😀")), QString(199, u'x'));
    EXPECT_EQ(cutText(QStringLiteral("ab😀"), 3), QStringLiteral("ab"));
    EXPECT_EQ(cutText(QStringLiteral("ab😀"), 4), QStringLiteral("ab😀"));
}

} // namespace
} // namespace rz
