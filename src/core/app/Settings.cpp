#include "core/app/Settings.h"

#include "base/DateValue.h"

namespace rz {

namespace {
constexpr int DayStartMsecs = 4 * 60 * 60 * 1000;
constexpr double EightOClock = 1.0 / 3.0;
} // namespace

bool isNewDay(double lastDayStamp, const QDateTime &now)
{
    if (calendarDay(lastDayStamp) == calendarDay(toDateValue(now.date())))
        return false;
    // Compared on the clock's milliseconds: the fraction of a double would wobble around 1/6.
    return now.time().msecsSinceStartOfDay() > DayStartMsecs;
}

void loadSettings(AppState &state, SettingsStore &store, NavigationSound &sound, const Clock &clock)
{
    state.newDay = 0;
    state.settings = SettingsRecord();
    const QDateTime now = clock.now();
    const double nowValue = toDateValue(now);

    std::optional<QByteArray> stored = store.read();
    if (stored && std::size_t(stored->size()) != SettingsRecord::Size) {
        store.remove();
        stored.reset();
    }
    if (stored && std::uint8_t(stored->at(0)) != SettingsRecord::CurrentVersion) {
        store.remove();
        stored.reset();
    }

    SettingsRecord &s = state.settings;
    if (stored) {
        s.assign(*stored);
    } else {
        s.setFirstRunDate(nowValue);
        s.setStartAuto(true);
        s.setStartWindows(true);
        s.setStartAtTime(false);
        s.setAutoShow(false);
        s.setFirstGo(0);
        s.setWindowCentred(false);
        s.setAlwaysTop(false);
        s.setNewsName(SettingsRecord::defaultNewsName());
        s.setNewsIndex(1);
    }

    if (isNewDay(s.lastDayStamp(), now)) {
        state.newDay = 1;
        s.setLastDayStamp(nowValue);
    }

    if (s.bornDate() == 0.0)
        s.setBornDate(nowValue);
    if (s.startupTime() == 0.0)
        s.setStartupTime(EightOClock);

    // A start on a day already begun usually finds the record as it would write it: the store then
    // already holds the repaired record, and a same-day start (the logon one above all) is spared a
    // synced file write. The start does not wait for the write: nothing reads the record back before
    // the store's next call, which finishes the write first.
    const QByteArray repaired = s.toBytes();
    if (stored != repaired)
        store.writeInBackground(repaired);

    state.savedNavSound = sound.read();
    sound.write(QString());
}

bool storeSettings(AppState &state, SettingsStore &store)
{
    state.settings.setVersion(SettingsRecord::CurrentVersion);
    return store.write(state.settings.toBytes());
}

} // namespace rz
