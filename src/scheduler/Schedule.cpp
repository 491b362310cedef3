#include "scheduler/Schedule.h"

#include "scheduler/Clock.h"

namespace rz::scheduler {

namespace {

constexpr std::string_view timePrefix = "/t=";
constexpr std::string_view autoArgument = "/auto";

// "/t=" exactly, and the first ":" as the sixth character (index 5).
bool isTimeArgument(std::string_view arg)
{
    return arg.starts_with(timePrefix) && arg.find(':') == 5;
}

// A date as one number that orders as the dates do.
long dateNumber(const LocalTime &t)
{
    return t.year * 10000L + t.month * 100L + t.day;
}

} // namespace

// "300" gives 44 (300 - 256), "-1" gives 255, and "7x" gives 7.
std::uint8_t leadingNumberLow8(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps modulo 2^n, so the low 8 bits come out right for any length.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::uint8_t>(value & 0xFFu);
}

Schedule Schedule::fromArguments(std::span<const std::string_view> args, Clock &clock)
{
    Schedule s;
    if (args.empty())
        return s;
    const std::string_view first = args[0];
    if (isTimeArgument(first)) {
        // For "/t=07:30" the pieces are "07" and "30". The colon at index 5 guarantees at least
        // six characters, so substr(6, 2) cannot throw; "/t=07:" gives minute 0.
        s.m_launchHour = leadingNumberLow8(first.substr(3, 2));
        s.m_launchMinute = leadingNumberLow8(first.substr(6, 2));
        s.m_timeGiven = true;
    }
    if (args.size() >= 2 && args[1] == autoArgument)
        s.markLaunched(clock.now());
    return s;
}

bool Schedule::isDue(const LocalTime &now) const
{
    if (dateNumber(now) <= m_lastLaunchDate)
        return false;
    return now.hour > m_launchHour || (now.hour == m_launchHour && now.minute >= m_launchMinute);
}

void Schedule::markLaunched(const LocalTime &now)
{
    m_lastLaunchDate = dateNumber(now);
}

} // namespace rz::scheduler
