#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace rz {

// Note types as stored in the record's first byte. Files may hold other values; the tables that
// show a note treat those as events (see NoteTables.h).
enum NoteType : std::uint8_t
{
    ntEvent = 0,
    ntMeeting = 1,
    ntAnniversary = 2,
    ntBirthday = 3,
    ntTask = 4,
};
inline constexpr int NoteTypeCount = 5;

// Anniversaries and birthdays recur every year: they never expire and show their age.
constexpr bool isRecurring(std::uint8_t type)
{
    return type == ntAnniversary || type == ntBirthday;
}

// One calendar note as the 276 bytes it is in memory and in the notes file: little-endian,
// Windows-1250 short strings. The record keeps every byte it was given (spare bytes of its texts,
// the reserved bytes, the signature); the accessors convert at the edges.
class NoteRecord final
{
public:
    static constexpr std::size_t Size = 276;
    static constexpr int TitleCapacity = 60;
    static constexpr int DescriptionCapacity = 200;
    static constexpr std::array<std::uint8_t, 4> Signature { 0x03, 0x7C, 0x49, 0x45 }; // 3, "|IE"

    enum Offset : std::size_t
    {
        EventTypeAt = 0,
        TitleAt = 1,
        DescriptionAt = 62,
        MonthAt = 263,
        DayAt = 264,
        ReservedAt = 265,
        YearAt = 268,
        SignatureAt = 272,
    };

    // All 276 bytes zero.
    NoteRecord() = default;
    explicit NoteRecord(std::span<const std::uint8_t, Size> bytes);

    std::span<const std::uint8_t, Size> bytes() const { return m_bytes; }
    QByteArray toBytes() const;

    std::uint8_t eventType() const { return m_bytes[EventTypeAt]; }
    void setEventType(std::uint8_t type) { m_bytes[EventTypeAt] = type; }
    QString title() const;
    // Cut to the first 60 characters; characters Windows-1250 cannot hold become '?'.
    void setTitle(const QString &title);
    // May hold CR LF line breaks, stored as they are.
    QString description() const;
    // Cut to the first 200 characters.
    void setDescription(const QString &description);
    std::uint8_t month() const { return m_bytes[MonthAt]; }
    void setMonth(std::uint8_t month) { m_bytes[MonthAt] = month; }
    std::uint8_t day() const { return m_bytes[DayAt]; }
    void setDay(std::uint8_t day) { m_bytes[DayAt] = day; }
    std::int32_t year() const;
    void setYear(std::int32_t year);
    // The note's date; invalid when the stored year, month and day make no calendar date of the
    // years 1 to 9999.
    QDate date() const;
    void setDate(QDate date);

    bool hasSignature() const;
    void stampSignature();

    friend bool operator==(const NoteRecord &, const NoteRecord &) = default;

private:
    std::array<std::uint8_t, Size> m_bytes {};
};

// One-off notes dated before yesterday have expired (the store drops them when it saves);
// recurring notes and notes whose stored date is no calendar date never expire.
bool isExpired(const NoteRecord &note, QDate today);

} // namespace rz
