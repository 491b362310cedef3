/*
 * Carries settings between the stored record and the plain values shown for editing, and works out
 * two things for display: which controls are enabled and the blend of two colours. Times and dates
 * change form on the way, from day-count doubles to Qt types and back, while the flags are copied
 * as they are.
 */
#include "core/app/Configuration.h"

#include "base/DateValue.h"

#include <cmath>

namespace rz {

ConfigValues configValues(const SettingsRecord &settings)
{
    ConfigValues v;
    v.startAuto = settings.startAuto();
    v.startWindows = settings.startWindows();
    v.startAtTime = settings.startAtTime();
    // Subtracting the floor leaves a fraction from 0 up to 1 even for a negative value: -0.25
    // becomes 0.75, which is 18:00.
    v.startupTime = fromDateValue(settings.startupTime() - std::floor(settings.startupTime())).time();
    v.showHoroscope = settings.showHoroscope();
    v.bornDate = fromDateValue(settings.bornDate()).date();
    v.autoShow = settings.autoShow();
    v.firstGo = settings.firstGoInfo() ? 1 : 0;
    v.windowPos = settings.windowCentred();
    v.alwaysTop = settings.alwaysTop();
    v.newsName = settings.newsName();
    v.newsIndex = settings.newsIndex();
    return v;
}

void storeConfigValues(const ConfigValues &v, SettingsRecord &settings)
{
    settings.setStartAuto(v.startAuto);
    settings.setStartWindows(v.startWindows);
    settings.setStartAtTime(v.startAtTime);
    const QTime time = v.startupTime.isValid() ? v.startupTime : QTime(0, 0);
    // Only whole minutes are stored: 07:30 gives 450 / 1440 = 0.3125, and seconds are dropped.
    settings.setStartupTime((time.hour() * 60 + time.minute()) / 1440.0);
    settings.setShowHoroscope(v.showHoroscope);
    // An invalid date leaves the birth date already in the record.
    if (v.bornDate.isValid())
        settings.setBornDate(toDateValue(v.bornDate));
    settings.setAutoShow(v.autoShow);
    settings.setFirstGo(std::uint8_t(v.firstGo));
    settings.setWindowCentred(v.windowPos);
    settings.setAlwaysTop(v.alwaysTop);
    settings.setNewsName(v.newsName.left(SettingsRecord::NewsNameCapacity));
    settings.setNewsIndex(v.newsIndex);
}

ConfigEnabling configEnabling(bool startAuto, bool startAtTime, bool showHoroscope)
{
    return { startAuto, startAuto && startAtTime, showHoroscope };
}

ColorValue blendColor(ColorValue from, ColorValue to, int position, int minimum, int maximum)
{
    if (minimum >= position)
        return from;
    if (maximum <= position)
        return to;
    if (from == to)
        return from;
    // The two range checks above leave maximum greater than minimum, so the divisor is never zero.
    const double ratio = double(position - minimum) / double(maximum - minimum);
    ColorValue result = 0;
    for (int shift : { 0, 8, 16 }) {
        const int f = int((from >> shift) & 0xFF);
        const int t = int((to >> shift) & 0xFF);
        int channel = f;
        // The step is truncated before it is added or subtracted, so both directions round toward
        // from: at a ratio of 0.25, 10 to 255 gives 10 + 61 = 71, and 255 to 10 gives 255 - 61 =
        // 194.
        if (f < t)
            channel = f + int(std::trunc((t - f) * ratio));
        else if (f > t)
            channel = f - int(std::trunc((f - t) * ratio));
        result |= ColorValue(channel) << shift;
    }
    return result;
}

} // namespace rz
