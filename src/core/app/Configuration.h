#pragma once

#include "core/app/SettingsRecord.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

namespace rz {

// The settings the configuration pages edit, as the pages show them.
struct ConfigValues
{
    bool startAuto = false;
    bool startWindows = false;
    bool startAtTime = false;
    QTime startupTime;
    bool showHoroscope = false;
    QDate bornDate;
    bool autoShow = false;
    // 0 the humour page, 1 the info page.
    int firstGo = 0;
    bool windowPos = false;
    bool alwaysTop = false;
    QString newsName;
    std::int32_t newsIndex = 0;
};

// What the pages show for a settings record. A start page byte other than 1 shows as the humour
// page, which is what the program starts with for it.
ConfigValues configValues(const SettingsRecord &settings);

// Copies the values into the record in the order the configuration confirms them: flags as 1 and 0,
// the start time as a time of day, the birth date as a whole day, the news source name cut to 60
// characters (the record's capacity).
void storeConfigValues(const ConfigValues &values, SettingsRecord &settings);

// Which controls of the pages are enabled: the two start choices with automatic start, the time
// with automatic start at a set time, the birth date with the horoscope.
struct ConfigEnabling
{
    bool startChoices = false;
    bool startupTime = false;
    bool bornDate = false;
};
ConfigEnabling configEnabling(bool startAuto, bool startAtTime, bool showHoroscope);

// Colours as the pages' lists draw them: 0x00BBGGRR.
using ColorValue = std::uint32_t;

// The colour between from and to at position of minimum..maximum, channel by channel, truncated
// toward zero; from at or below the minimum, to at or above the maximum. The fourth byte is 0.
ColorValue blendColor(ColorValue from, ColorValue to, int position, int minimum, int maximum);

} // namespace rz
