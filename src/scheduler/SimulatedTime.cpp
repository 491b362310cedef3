/*
 * Parses a start time, a run length and clock changes from text, then serves as both clock and
 * sleeper, so each sleep moves the time that the next reading returns. Elapsed run time is kept
 * apart from the calendar time: clock changes shift only the latter and neither lengthen nor
 * shorten the run. The same object must therefore be passed in both roles.
 */
#include "scheduler/SimulatedTime.h"

#include <algorithm>
#include <charconv>

namespace rz::scheduler {

namespace {

// Reads an unsigned decimal number of exactly `digits` digits (any count when digits is 0; a sign
// only when signedValue) and the separator after it (none when sep is 0). Moves text past what
// was read.
bool readField(
    std::string_view &text, std::size_t digits, char sep, long long &value, bool signedValue = false)
{
    const char *begin = text.data();
    const auto [end, error] = std::from_chars(begin, begin + text.size(), value);
    // The length includes a minus sign. from_chars takes no plus sign, so a forward shift is
    // written as a bare number.
    const auto length = static_cast<std::size_t>(end - begin);
    if (error != std::errc() || (value < 0 && !signedValue) || length == 0
        || (digits != 0 && length != digits))
        return false;
    text.remove_prefix(length);
    if (sep == 0)
        return true;
    if (text.empty() || text.front() != sep)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

SimulatedTime::SimulatedTime(std::time_t start, long long seconds, Sleeper &real)
    : m_now(start)
    , m_secondsLeft(seconds)
    , m_real(&real)
{
}

std::optional<SimulatedTime> SimulatedTime::fromText(std::string_view text, Sleeper &real)
{
    long long year = 0, month = 0, day = 0, hour = 0, minute = 0, minutes = 0;
    if (!readField(text, 4, '-', year) || !readField(text, 2, '-', month) || !readField(text, 2, ' ', day)
        || !readField(text, 2, ':', hour) || !readField(text, 2, ' ', minute)
        || !readField(text, 0, 0, minutes))
        return std::nullopt;
    Jump jumps[MaxJumps] {};
    int jumpCount = 0;
    for (long long at = 0, shift = 0; !text.empty(); ++jumpCount) {
        // Clock changes may share a minute but not go backwards, because applyJumps stops at the
        // first one not yet due.
        const long long earliest = jumpCount == 0 ? 0 : jumps[jumpCount - 1].atSeconds / 60;
        if (jumpCount == MaxJumps || text.front() != ' ')
            return std::nullopt;
        text.remove_prefix(1);
        if (!readField(text, 0, ':', at) || !readField(text, 0, 0, shift, true) || at < earliest
            || shift < -10'000'000 || shift > 10'000'000)
            return std::nullopt;
        jumps[jumpCount] = Jump { at * 60, shift * 60 };
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || minutes > 10'000'000)
        return std::nullopt;
    std::tm parts {};
    parts.tm_year = static_cast<int>(year - 1900);
    parts.tm_mon = static_cast<int>(month - 1);
    parts.tm_mday = static_cast<int>(day);
    parts.tm_hour = static_cast<int>(hour);
    parts.tm_min = static_cast<int>(minute);
    const std::time_t start = timegm(&parts);
    // timegm normalises the parts in place: 31 February 2023 turns into 3 March, so the day no
    // longer matches. A start in whole minutes can never be -1 second.
    if (start == static_cast<std::time_t>(-1) || parts.tm_mday != day) // 31 February and the like
        return std::nullopt;
    SimulatedTime time(start, minutes * 60, real);
    std::copy(jumps, jumps + jumpCount, time.m_jumps);
    time.m_jumpCount = jumpCount;
    // A change at minute 0 must show in the very first reading, before any sleep.
    time.applyJumps();
    return time;
}

void SimulatedTime::applyJumps()
{
    // Starting at 23:50 with "5:10", the clock reaches 23:55 after 300 seconds of the run and is
    // then set to 00:05. m_jumpsDone keeps a change from being applied twice.
    for (; m_jumpsDone < m_jumpCount && m_jumps[m_jumpsDone].atSeconds <= m_secondsRun; ++m_jumpsDone)
        m_now += static_cast<std::time_t>(m_jumps[m_jumpsDone].shiftSeconds);
}

LocalTime SimulatedTime::now()
{
    std::tm parts {};
    gmtime_r(&m_now, &parts);
    return LocalTime { parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min };
}

bool SimulatedTime::sleepSeconds(unsigned seconds)
{
    // A sleep that exactly uses up the remaining time still succeeds: a one-minute run allows one
    // 60-second sleep, and the second returns false.
    if (!m_real->sleepSeconds(0) || seconds > m_secondsLeft)
        return false;
    m_secondsLeft -= seconds;
    m_secondsRun += seconds;
    m_now += static_cast<std::time_t>(seconds);
    applyJumps();
    return true;
}

} // namespace rz::scheduler
