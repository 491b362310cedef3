#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace rz {

// The user's settings as one fixed block of 157 bytes, stored byte for byte: little-endian, fields
// back to back. The record keeps its bytes (spare bytes of its texts included); the accessors
// convert at the edges.
class SettingsRecord final
{
public:
    static constexpr std::size_t Size = 157;
    static constexpr std::uint8_t CurrentVersion = 30;
    static constexpr int NewsNameCapacity = 60;
    static constexpr int SkinNameCapacity = 50;

    // Byte offsets of the fields.
    enum Offset : std::size_t
    {
        VersionAt = 0,
        FirstRunDateAt = 1,
        LastDayStampAt = 9,
        StartAutoAt = 17,
        StartWindowsAt = 18,
        StartAtTimeAt = 19,
        StartupTimeAt = 20,
        ShowHoroscopeAt = 28,
        BornDateAt = 29,
        NewsNameAt = 37,
        NewsIndexAt = 98,
        SkinNameAt = 102,
        AutoShowAt = 153,
        FirstGoAt = 154,
        WindowPosAt = 155,
        AlwaysTopAt = 156,
    };

    // All 157 bytes zero.
    SettingsRecord() = default;
    // From stored bytes; false when there are not exactly 157 of them.
    bool assign(const QByteArray &bytes);
    QByteArray toBytes() const;
    std::span<const std::uint8_t, Size> bytes() const { return m_bytes; }

    std::uint8_t version() const { return m_bytes[VersionAt]; }
    void setVersion(std::uint8_t v) { m_bytes[VersionAt] = v; }
    double firstRunDate() const { return readDouble(FirstRunDateAt); }
    void setFirstRunDate(double v) { writeDouble(FirstRunDateAt, v); }
    double lastDayStamp() const { return readDouble(LastDayStampAt); }
    void setLastDayStamp(double v) { writeDouble(LastDayStampAt, v); }
    bool startAuto() const { return m_bytes[StartAutoAt] != 0; }
    void setStartAuto(bool on) { m_bytes[StartAutoAt] = on; }
    bool startWindows() const { return m_bytes[StartWindowsAt] != 0; }
    void setStartWindows(bool on) { m_bytes[StartWindowsAt] = on; }
    bool startAtTime() const { return m_bytes[StartAtTimeAt] != 0; }
    void setStartAtTime(bool on) { m_bytes[StartAtTimeAt] = on; }
    double startupTime() const { return readDouble(StartupTimeAt); }
    void setStartupTime(double v) { writeDouble(StartupTimeAt, v); }
    bool showHoroscope() const { return m_bytes[ShowHoroscopeAt] != 0; }
    void setShowHoroscope(bool on) { m_bytes[ShowHoroscopeAt] = on; }
    double bornDate() const { return readDouble(BornDateAt); }
    void setBornDate(double v) { writeDouble(BornDateAt, v); }
    QString newsName() const;
    void setNewsName(const QString &name);
    std::int32_t newsIndex() const;
    void setNewsIndex(std::int32_t index);
    QString skinName() const;
    void setSkinName(const QString &name);
    bool autoShow() const { return m_bytes[AutoShowAt] != 0; }
    void setAutoShow(bool on) { m_bytes[AutoShowAt] = on; }
    // Raw byte: only exactly 1 means the info page.
    std::uint8_t firstGo() const { return m_bytes[FirstGoAt]; }
    void setFirstGo(std::uint8_t v) { m_bytes[FirstGoAt] = v; }
    bool firstGoInfo() const { return m_bytes[FirstGoAt] == 1; }
    bool windowCentred() const { return m_bytes[WindowPosAt] != 0; }
    void setWindowCentred(bool on) { m_bytes[WindowPosAt] = on; }
    bool alwaysTop() const { return m_bytes[AlwaysTopAt] != 0; }
    void setAlwaysTop(bool on) { m_bytes[AlwaysTopAt] = on; }

    // The display name of news source 1, the source a new record points at.
    static QString defaultNewsName();

private:
    double readDouble(std::size_t at) const;
    void writeDouble(std::size_t at, double v);

    std::array<std::uint8_t, Size> m_bytes {};
};

} // namespace rz
