// A date and time as .NET serializes one: 100-nanosecond ticks since 0001-01-01 00:00 on the wall
// clock, plus a kind (local, UTC or unspecified). No time zone is ever applied to it. Any thread.
#pragma once

#include <cstdint>

namespace platform {

// The top two bits of the stored value. Two codes mean local time: the second one marks a local time
// inside the repeated hour when clocks go back, and is kept as read so the bytes survive a round trip.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;
    // 9999-12-31 23:59:59.9999999, the last tick the format allows.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Local;

    // A local wall-clock time; fields as on a calendar (month 1-12, day 1-31).
    static DateTime Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // The raw 64-bit form: ticks in the low 62 bits, kind in the top 2. Decoding returns false for
    // ticks past kMaxTicks, which no writer produces.
    std::uint64_t ToRaw() const;
    static bool FromRaw(std::uint64_t raw, DateTime& out);

    // Held inside the calendar (0 to kMaxTicks), however far the seconds reach.
    DateTime AddSeconds(std::int64_t seconds) const;
    // Fractional hours from `earlier` to this time, by wall-clock ticks alone; worked out in doubles, so
    // that no pair of stored ticks overflows.
    double HoursSince(const DateTime& earlier) const {
        return (static_cast<double>(ticks) - static_cast<double>(earlier.ticks)) /
               static_cast<double>(kTicksPerHour);
    }

    bool operator==(const DateTime&) const = default;
};

}  // namespace platform
