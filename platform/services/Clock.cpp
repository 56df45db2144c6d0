/*
 * Converts between calendar fields and a count of ticks from the first day of year 1. The current
 * time goes through both conversions, so its fields and its tick count always agree; a pinned
 * source is returned as it is.
 */
#include "platform/services/Clock.hpp"

#include <ctime>

namespace platform {

namespace {
constexpr long long kTicksPerSecond = 10'000'000LL;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    const std::chrono::year_month_day epoch{std::chrono::year{1}, std::chrono::January, std::chrono::day{1}};
    // Counts from zero: 0001-01-01 gives 0 and 0001-01-02 gives 1.
    return (std::chrono::sys_days{ymd} - std::chrono::sys_days{epoch}).count();
}
}  // namespace

long long Clock::ToTicks(int year, int month, int day, int hour, int minute, int second) {
    const long long days = DaysFromCivil(year, month, day);
    // The arithmetic is 64-bit from `days` onwards, as the totals far exceed an int. For
    // 0001-01-02 01:00:00 it is (1 * 24 + 1) * 3600 = 90000 seconds, or 900,000,000,000 ticks.
    return ((days * 24 + hour) * 60 + minute) * 60LL * kTicksPerSecond + second * kTicksPerSecond;
}

LocalDateTime Clock::FromTicks(long long ticks) {
    // Expects zero or more ticks. Any part of a second is dropped from the fields but survives in
    // t.ticks, which keeps the input unchanged.
    const long long totalSeconds = ticks / kTicksPerSecond;
    const long long days = totalSeconds / 86400;
    const long long secOfDay = totalSeconds % 86400;
    const std::chrono::sys_days epoch{std::chrono::year{1} / std::chrono::January / 1};
    const std::chrono::year_month_day ymd{epoch + std::chrono::days{days}};
    LocalDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(secOfDay / 3600);
    // Second 3725 of a day gives hour 1, minute 62 % 60 = 2 and second 5.
    t.minute = static_cast<int>(secOfDay / 60 % 60);
    t.second = static_cast<int>(secOfDay % 60);
    t.ticks = ticks;
    return t;
}

LocalDateTime Clock::Now() const {
    if (override_) return override_();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromTicks(ToTicks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec));
}

}  // namespace platform
