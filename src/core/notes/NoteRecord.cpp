/*
 * Reads and writes a note's fields in place in its 276-byte array, so bytes that no setter touches
 * keep the values they were given. Texts go through a length-prefixed span and a Windows-1250
 * conversion, the year through a little-endian one. The expiry test builds on the decoded date,
 * which is invalid for impossible values.
 */
#include "core/notes/NoteRecord.h"

#include "base/ShortString.h"
#include "base/Windows1250.h"

#include <QtEndian>
#include <algorithm>

namespace rz {

namespace {

std::span<std::uint8_t> field(std::array<std::uint8_t, NoteRecord::Size> &bytes, std::size_t at, int capacity)
{
    // The extra byte holds the short string's length: the title takes bytes 1 to 61 and the
    // description 62 to 262, right up to the month at 263.
    return std::span(bytes).subspan(at, std::size_t(capacity) + 1);
}

std::span<const std::uint8_t> field(
    const std::array<std::uint8_t, NoteRecord::Size> &bytes, std::size_t at, int capacity)
{
    return std::span(bytes).subspan(at, std::size_t(capacity) + 1);
}

} // namespace

NoteRecord::NoteRecord(std::span<const std::uint8_t, Size> bytes)
{
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
}

QByteArray NoteRecord::toBytes() const
{
    return QByteArray(reinterpret_cast<const char *>(m_bytes.data()), qsizetype(Size));
}

QString NoteRecord::title() const
{
    return fromWindows1250(readShortString(field(m_bytes, TitleAt, TitleCapacity)));
}

void NoteRecord::setTitle(const QString &title)
{
    writeShortString(field(m_bytes, TitleAt, TitleCapacity), toWindows1250(title.left(TitleCapacity)));
}

QString NoteRecord::description() const
{
    return fromWindows1250(readShortString(field(m_bytes, DescriptionAt, DescriptionCapacity)));
}

void NoteRecord::setDescription(const QString &description)
{
    writeShortString(field(m_bytes, DescriptionAt, DescriptionCapacity),
        toWindows1250(description.left(DescriptionCapacity)));
}

std::int32_t NoteRecord::year() const
{
    return qFromLittleEndian<qint32>(m_bytes.data() + YearAt);
}

void NoteRecord::setYear(std::int32_t year)
{
    qToLittleEndian<qint32>(year, m_bytes.data() + YearAt);
}

QDate NoteRecord::date() const
{
    const std::int32_t y = year();
    // QDate accepts years below 1, so the range has to be checked here.
    if (y < 1 || y > 9999)
        return {};
    return QDate(y, month(), day()); // invalid for a month or day that does not exist
}

void NoteRecord::setDate(QDate date)
{
    // An invalid date gives 0 for year, month and day, and so reads back as invalid.
    setYear(date.year());
    setMonth(std::uint8_t(date.month()));
    setDay(std::uint8_t(date.day()));
}

bool NoteRecord::hasSignature() const
{
    return std::equal(Signature.begin(), Signature.end(), m_bytes.begin() + SignatureAt);
}

void NoteRecord::stampSignature()
{
    std::copy(Signature.begin(), Signature.end(), m_bytes.begin() + SignatureAt);
}

bool isExpired(const NoteRecord &note, QDate today)
{
    if (isRecurring(note.eventType()))
        return false;
    const QDate date = note.date();
    const QDate yesterday = today.addDays(-1);
    // With today 10 May, a note of 9 May stays and one of 8 May has expired.
    return date.isValid() && yesterday.isValid() && date < yesterday;
}

} // namespace rz
