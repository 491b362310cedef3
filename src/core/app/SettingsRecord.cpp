/*
 * Converts between the stored byte block and the values the program works with. Numbers are read
 * and written in place as little-endian, and texts pass through Windows-1250 and a length-limited
 * string field. Nothing is cached beside the bytes, so a setter's change is in the next toBytes().
 */
#include "core/app/SettingsRecord.h"

#include "base/ShortString.h"
#include "base/Windows1250.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace rz {

bool SettingsRecord::assign(const QByteArray &bytes)
{
    // A wrong size leaves the record as it was.
    if (std::size_t(bytes.size()) != Size)
        return false;
    std::memcpy(m_bytes.data(), bytes.constData(), Size);
    return true;
}

QByteArray SettingsRecord::toBytes() const
{
    // This constructor copies, so later setters do not change the returned array.
    return QByteArray(reinterpret_cast<const char *>(m_bytes.data()), qsizetype(Size));
}

double SettingsRecord::readDouble(std::size_t at) const
{
    // Fields sit at odd offsets such as 1 and 9, so the value is assembled from bytes instead of
    // read through a double pointer.
    const quint64 bits = qFromLittleEndian<quint64>(m_bytes.data() + at);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void SettingsRecord::writeDouble(std::size_t at, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian(bits, m_bytes.data() + at);
}

QString SettingsRecord::newsName() const
{
    // The field is one byte longer than its capacity: 37 + 61 = 98, where NewsIndexAt begins.
    return fromWindows1250(readShortString(std::span(m_bytes).subspan(NewsNameAt, NewsNameCapacity + 1)));
}

void SettingsRecord::setNewsName(const QString &name)
{
    writeShortString(std::span(m_bytes).subspan(NewsNameAt, NewsNameCapacity + 1), toWindows1250(name));
}

std::int32_t SettingsRecord::newsIndex() const
{
    return qFromLittleEndian<qint32>(m_bytes.data() + NewsIndexAt);
}

void SettingsRecord::setNewsIndex(std::int32_t index)
{
    qToLittleEndian<qint32>(index, m_bytes.data() + NewsIndexAt);
}

QString SettingsRecord::skinName() const
{
    // Here 102 + 51 = 153, which is AutoShowAt; a changed capacity would move the later fields.
    return fromWindows1250(readShortString(std::span(m_bytes).subspan(SkinNameAt, SkinNameCapacity + 1)));
}

void SettingsRecord::setSkinName(const QString &name)
{
    writeShortString(std::span(m_bytes).subspan(SkinNameAt, SkinNameCapacity + 1), toWindows1250(name));
}

QString SettingsRecord::defaultNewsName()
{
    // 22 characters: the portal's domain, " - " and the Polish word for news.
    return QStringLiteral("rano24.pl - Wiadomości");
}

} // namespace rz
