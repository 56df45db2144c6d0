// Calendar and clock conversions for the save file's date and time.
#include "game/data/DateTime.hpp"

#include <chrono>
#include <ctime>

namespace game {

namespace {

// Days from 0001-01-01 to the given proleptic Gregorian date (the calendar the tick count uses).
std::int64_t DaysFromYearOne(int year, int month, int day) {
    static constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const std::int64_t y = year - 1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Counts the leap days of the full years before this one: for 2024, y is 2023 and 738395 + 505
    // - 20 + 5 gives 738885.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    // The table holds common-year offsets, so a leap year adds its day from March on; month
    // indexes it unchecked and must be 1 to 12.
    days += kDaysBeforeMonth[month - 1] + (leap && month > 2 ? 1 : 0);
    return days + day - 1;
}

}  // namespace

DateTime DateTime::Local(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t seconds =
        DaysFromYearOne(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return {seconds * kTicksPerSecond, DateTimeKind::Local};
}

DateTime DateTime::NowLocal() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(t);
    const auto subTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count() / 100;
    DateTime local = Local(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    // Local knows whole seconds only, so the fraction is added in units of 100 ns; to_time_t may
    // round up, and a negative remainder then counts as zero.
    local.ticks += subTicks > 0 ? subTicks : 0;
    return local;
}

std::uint64_t DateTime::ToRaw() const {
    // The low 62 bits carry the ticks and the top two the kind.
    return (static_cast<std::uint64_t>(ticks) & 0x3FFF'FFFF'FFFF'FFFFull) |
           (static_cast<std::uint64_t>(kind) << 62);
}

bool DateTime::FromRaw(std::uint64_t raw, DateTime& out) {
    const auto t = static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull);
    // Checked before out is assigned, so a refused value leaves the caller's DateTime untouched.
    if (t > kMaxTicks) return false;
    out = {t, static_cast<DateTimeKind>(raw >> 62)};
    return true;
}

}  // namespace game
