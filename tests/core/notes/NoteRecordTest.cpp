/*
 * Checks the 276-byte note record at the level of single bytes, then the functions that read,
 * write and compare whole files of such records, and last the tables and the Polish date text
 * shown for them. Records are built through setters or from raw bytes, and toBytes() gives the
 * form that expectations compare. A file is those records end to end, so a shifted field would
 * make stored notes unreadable even where setters and getters still agree with one another.
 */
#include "core/notes/NoteRecord.h"

#include "core/notes/NoteTables.h"
#include "core/notes/NotesFile.h"
#include "core/notes/PolishDate.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace rz {
namespace {

// QByteArray::mid shortens a range that runs past the end, so a record of the wrong size fails the
// comparison instead of being read out of bounds.
QByteArray slice(const NoteRecord &note, std::size_t at, std::size_t width)
{
    return note.toBytes().mid(qsizetype(at), qsizetype(width));
}

TEST(NoteRecord, FieldsLieAtTheirOffsets)
{
    NoteRecord note;
    note.setEventType(ntBirthday);
    note.setTitle(QStringLiteral("Żółw"));
    note.setDescription(QStringLiteral("a\r\nb"));
    note.setDate(QDate(1980, 3, 5));
    note.stampSignature();

    const QByteArray bytes = note.toBytes();
    ASSERT_EQ(bytes.size(), 276);
    EXPECT_EQ(bytes[0], 3);
    // Windows-1250: Ż 0xAF, ó 0xF3, ł 0xB3.
    EXPECT_EQ(slice(note, 1, 5), QByteArray("\x04\xAF\xF3\xB3w"));
    // The title takes its length byte at 1 and 60 bytes from 2 to 61, which puts the description's
    // length byte at 62. The literal is split because a hex escape swallows following hex digits:
    // the a would join \x04.
    EXPECT_EQ(slice(note, 62, 5),
        QByteArray("\x04"
                   "a\r\nb"));
    // The description's 200 bytes run from 63 to 262, so the month comes next, before the day.
    EXPECT_EQ(bytes[263], 3);
    EXPECT_EQ(bytes[264], 5);
    EXPECT_EQ(slice(note, 265, 3), QByteArray(3, '\0'));
    // 1980 is 0x07BC, stored low byte first. The explicit length is needed because the literal
    // holds zero bytes, which would otherwise end it.
    EXPECT_EQ(slice(note, 268, 4), QByteArray("\xBC\x07\0\0", 4)); // 1980 little-endian
    EXPECT_EQ(slice(note, 272, 4), QByteArray("\x03|IE"));
    EXPECT_EQ(note.title(), QStringLiteral("Żółw"));
    EXPECT_EQ(note.description(), QStringLiteral("a\r\nb"));
}

TEST(NoteRecord, KeepsBytesItDoesNotOwn)
{
    // 0x5A is the letter Z, so the filler can be read as title text and any byte a setter touches
    // by mistake stands out.
    QByteArray bytes(276, '\x5A');
    bytes[1] = 2; // title "ZZ", the spare bytes after it stay
    bytes[62] = 0; // empty description
    bytes[265] = 'r'; // reserved
    const auto *raw = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    NoteRecord note(std::span<const std::uint8_t, NoteRecord::Size>(raw, NoteRecord::Size));
    EXPECT_EQ(note.toBytes(), bytes);

    // A shorter title rewrites the length and its own letter. Byte 3 is now past the end of the
    // title, yet must keep its Z.
    note.setTitle(QStringLiteral("A"));
    bytes[1] = 1;
    bytes[2] = 'A';
    EXPECT_EQ(note.toBytes(), bytes);
    EXPECT_FALSE(note.hasSignature());
}

TEST(NoteRecord, TextsAreCutToTheirCapacity)
{
    NoteRecord note;
    // In Windows-1250 this letter is one byte, so 60 of them fit. Counting its two UTF-8 bytes
    // would cut the title at 30.
    note.setTitle(QString(61, u'ą'));
    note.setDescription(QString(250, u'x'));
    EXPECT_EQ(note.title(), QString(60, u'ą'));
    EXPECT_EQ(note.description(), QString(200, u'x'));
}

TEST(NoteRecord, LengthByteAboveCapacityReadsAsCapacity)
{
    NoteRecord note;
    note.setTitle(QString(60, u'a'));
    QByteArray bytes = note.toBytes();
    // A length of 255 would carry the read from the title into the description. Reading has to
    // clamp it to 60.
    bytes[1] = char(0xFF);
    const auto *raw = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    EXPECT_EQ(NoteRecord(std::span<const std::uint8_t, NoteRecord::Size>(raw, NoteRecord::Size)).title(),
        QString(60, u'a'));
}

TEST(NoteRecord, DateIsInvalidWhenStoredFieldsMakeNoCalendarDate)
{
    struct Case
    {
        int year, month, day;
        bool valid;
    };
    // The setters accept all these values and date() alone judges them. QDate itself has a year
    // 10000, so the upper limit of 9999 is the record's own rule.
    const Case cases[] = {
        { 2004, 2, 29, true },
        { 2005, 2, 29, false },
        { 2005, 13, 1, false },
        { 2005, 0, 1, false },
        { 2005, 4, 31, false },
        { 2005, 1, 0, false },
        { 0, 1, 1, false },
        { 10000, 1, 1, false },
        { 1, 1, 1, true },
        { 9999, 12, 31, true },
    };
    for (const Case &c : cases) {
        NoteRecord note;
        // The fields are set one by one because a QDate for 31 April would already be invalid
        // before it reached the record.
        note.setYear(c.year);
        note.setMonth(std::uint8_t(c.month));
        note.setDay(std::uint8_t(c.day));
        EXPECT_EQ(note.date().isValid(), c.valid) << c.year << '-' << c.month << '-' << c.day;
    }
}

TEST(NotesFile, CountsWholeRecordsAndChecksOnlyTheFirstSignature)
{
    NoteRecord signed_;
    signed_.stampSignature();
    const NoteRecord unsigned_;
    // 276 + 276 + 24 bytes: two whole records and a rest too short for a third, which reading
    // drops and writing does not bring back.
    const QByteArray good = signed_.toBytes() + unsigned_.toBytes() + QByteArray(24, 'x');

    EXPECT_TRUE(notesFilePasses(QByteArray()));
    EXPECT_FALSE(notesFilePasses(QByteArray(1, 'x'))) << "not empty, and no notes file";
    EXPECT_FALSE(notesFilePasses(QByteArray(275, 'x')));
    EXPECT_TRUE(notesFilePasses(good));
    // These are the same two records in the other order. Now the unsigned one comes first, and the
    // file fails.
    EXPECT_FALSE(notesFilePasses(unsigned_.toBytes() + signed_.toBytes()));

    const auto notes = readNoteRecords(good);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], signed_);
    EXPECT_EQ(notes[1], unsigned_);
    EXPECT_EQ(writeNoteRecords(notes), good.left(552));
}

// Whether the file still holds what the store last saw: signature bytes aside, every other byte of
// every record counts, across the parts the file is read in, and a file that fails its check never
// holds the notes.
TEST(NotesFile, HoldsTheNotesOnlyWhenEveryRecordIsTheSame)
{
    std::vector<NoteRecord> notes(300);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        notes[i].setDay(std::uint8_t(i % 28 + 1));
        // The year differs in every record, so a comparison that slips by one record cannot pass.
        notes[i].setYear(int(2000 + i));
        notes[i].stampSignature();
    }
    const QByteArray file = writeNoteRecords(notes);
    // The copy detaches from the shared data on the first write, so the original stays intact for
    // the next case. Flipping one bit guarantees a different value.
    auto changedAt = [&file](qsizetype at) {
        QByteArray bytes = file;
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    const qsizetype size = qsizetype(NoteRecord::Size);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        std::size_t notes;
        bool holds;
    };
    // Record 280 starts at byte 77280 of 82800, far from the start of the file. Offset 273 lies in
    // the signature at 272 to 275: there a change is ignored in a later record but fails the check
    // in the first. Offset 5 lies in the title's room, which counts although no title was set.
    const Case cases[] = {
        { "the same records", file, 300, true },
        { "an incomplete last record besides", file + QByteArray(24, 'x'), 300, true },
        { "a later record without its signature", changedAt(280 * size + 273), 300, true },
        { "a byte changed in the last part", changedAt(280 * size + 5), 300, false },
        { "a byte changed in the first record", changedAt(1), 300, false },
        { "the first record without its signature", changedAt(273), 300, false },
        { "one record more", file + file.left(size), 300, false },
        { "one record less", file.left(299 * size), 300, false },
        { "empty, and no notes", QByteArray(), 0, true },
        { "shorter than a record, and no notes", QByteArray(100, 'x'), 0, false },
    };
    for (const Case &c : cases) {
        // The buffer works on this array through a pointer, so the array must be declared first
        // and outlive it.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const std::vector<NoteRecord> expected(notes.begin(), notes.begin() + std::ptrdiff_t(c.notes));
        EXPECT_EQ(notesFileHolds(buffer, expected), c.holds) << c.what;
    }
}

TEST(NoteTables, StoredValuesOutsideTheTablesGetSafeForms)
{
    EXPECT_EQ(formatTitle(ntMeeting, QStringLiteral("Jan")), QStringLiteral("Spotkanie z Jan"));
    // Percent signs in a title are plain text and must not be taken as format fields.
    EXPECT_EQ(formatTitle(ntEvent, QStringLiteral("%s 50%")), QStringLiteral("%s 50%"));
    // An unknown type is shown as an event.
    EXPECT_EQ(formatTitle(5, QStringLiteral("Jan")), QStringLiteral("Jan"));
    EXPECT_EQ(typeIcon(255), QStringLiteral("images/ev_event.gif"));
    EXPECT_EQ(typeName(7), QStringLiteral("Zdarzenie"));
    EXPECT_EQ(typeColour(200), QColor(255, 248, 240));
    EXPECT_EQ(typeColour(ntTask), QColor(255, 240, 240));
    // An unknown month shows its number.
    EXPECT_EQ(romanMonth(1), QStringLiteral("I"));
    EXPECT_EQ(romanMonth(12), QStringLiteral("XII"));
    EXPECT_EQ(romanMonth(0), QStringLiteral("0"));
    EXPECT_EQ(romanMonth(13), QStringLiteral("13"));
}

TEST(PolishDate, NamesWeekdayDayAndMonth)
{
    // After the day number the month stands in the genitive, marca and not marzec.
    EXPECT_EQ(polishLongDate(QDate(2005, 3, 25)), QStringLiteral("Piątek, 25 marca"));
    EXPECT_EQ(polishLongDate(QDate(2006, 1, 1)), QStringLiteral("Niedziela, 1 stycznia"));
    EXPECT_EQ(polishLongDate(QDate(2008, 12, 31)), QStringLiteral("Środa, 31 grudnia"));
    EXPECT_EQ(polishLongDate(QDate(2024, 9, 2)), QStringLiteral("Poniedziałek, 2 września"));
    EXPECT_EQ(polishLongDate(QDate()), QString());
}

} // namespace
} // namespace rz
