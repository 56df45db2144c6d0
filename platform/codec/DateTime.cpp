// Calendar and raw-value conversions for .NET date ticks.
#include "platform/codec/DateTime.hpp"

#include <algorithm>

namespace platform {

namespace {

// Days from 0001-01-01 to the given proleptic Gregorian date (the calendar the tick count uses).
std::int64_t DaysFromYearOne(int year, int month, int day) {
    static constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const std::int64_t y = year - 1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Counts the leap days of the full years before this one: for 2024, y is 2023, giving 505 - 20
    // + 5 = 490.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    days += kDaysBeforeMonth[month - 1] + (leap && month > 2 ? 1 : 0);
    return days + day - 1;
}

}  // namespace

DateTime DateTime::Local(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t seconds =
        DaysFromYearOne(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return {seconds * kTicksPerSecond, DateTimeKind::Local};
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // One second more than the calendar spans, so a clamped step can still cross it from end to
    // end. Start and step are each at most about 3.16e18 ticks, so their sum stays within 64 bits.
    constexpr std::int64_t kMaxSeconds = kMaxTicks / kTicksPerSecond + 1;
    const std::int64_t from = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    const std::int64_t step = std::clamp(seconds, -kMaxSeconds, kMaxSeconds) * kTicksPerSecond;
    return {std::clamp<std::int64_t>(from + step, 0, kMaxTicks), kind};
}

std::uint64_t DateTime::ToRaw() const {
    return (static_cast<std::uint64_t>(ticks) & 0x3FFF'FFFF'FFFF'FFFFull) |
           (static_cast<std::uint64_t>(kind) << 62);
}

bool DateTime::FromRaw(std::uint64_t raw, DateTime& out) {
    const auto t = static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull);
    // 62 bits reach about 4.6e18, beyond the calendar's end, so the range needs checking; `out` is
    // left untouched on failure. The two kind bits need no check, as all four values are
    // enumerators.
    if (t > kMaxTicks) return false;
    out = {t, static_cast<DateTimeKind>(raw >> 62)};
    return true;
}

}  // namespace platform
