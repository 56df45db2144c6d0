// .NET date ticks: the calendar behind the tick count, and the raw 64-bit form with its kind bits.
#include "platform/codec/DateTime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// A day is 864,000,000,000 ticks, far beyond 32 bits, so the constant is 64-bit.
constexpr std::int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

// Tick counts .NET gives for these dates; the leap-year cases check the calendar rules on both sides
// of the day that may be missing.
TEST(DateTime, LocalCountsTicksOnTheProlepticGregorianCalendar) {
    // Both ends of the range are covered. Tick 0 is the start of year 1, and kMaxTicks is the last
    // tick of year 9999. A second has 10,000,000 ticks, so the start of the last second lies
    // 9,999,999 before the maximum.
    struct Case {
        const char* name;
        DateTime at;
        std::int64_t ticks;
    } cases[] = {
        {"first day", DateTime::Local(1, 1, 1), 0},
        {"a second in", DateTime::Local(1, 1, 1, 0, 0, 1), DateTime::kTicksPerSecond},
        {"Unix epoch", DateTime::Local(1970, 1, 1), 621'355'968'000'000'000},
        {"year 2000", DateTime::Local(2000, 1, 1), 630'822'816'000'000'000},
        {"last second", DateTime::Local(9999, 12, 31, 23, 59, 59), DateTime::kMaxTicks - 9'999'999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.at.ticks, c.ticks) << c.name;
        EXPECT_EQ(c.at.kind, DateTimeKind::Local) << c.name;
    }

    // Two days lie between 28 February and 1 March when the 29th exists, otherwise one. 1900 and
    // 2100 divide by 100 but not by 400 and so have no leap day; 1600 and 2000 divide by 400 and
    // do.
    struct Span {
        int year;
        std::int64_t daysFromFeb28ToMar1;
    } spans[] = {{2023, 1}, {2024, 2}, {1900, 1}, {2000, 2}, {2100, 1}, {1600, 2}};
    for (const auto& s : spans) {
        EXPECT_EQ(DateTime::Local(s.year, 3, 1).ticks - DateTime::Local(s.year, 2, 28).ticks,
                  s.daysFromFeb28ToMar1 * kTicksPerDay)
            << s.year;
    }
}

TEST(DateTime, RawFormKeepsTicksLowAndEveryKindInTheTopBits) {
    const std::int64_t ticks = DateTime::Local(2023, 10, 29, 2, 30, 0).ticks;
    const DateTimeKind kinds[] = {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local,
                                  DateTimeKind::LocalAmbiguous};
    for (const DateTimeKind kind : kinds) {
        const DateTime t{ticks, kind};
        const std::uint64_t raw = t.ToRaw();
        // The kind takes the top two bits and the ticks the 62 below. Each part is checked on its
        // own before the round trip, as a writer and reader that shared the same wrong layout
        // would still agree with each other.
        EXPECT_EQ(raw >> 62, static_cast<std::uint64_t>(kind));
        EXPECT_EQ(raw & 0x3FFF'FFFF'FFFF'FFFFull, static_cast<std::uint64_t>(ticks));
        DateTime back;
        ASSERT_TRUE(DateTime::FromRaw(raw, back)) << static_cast<int>(kind);
        EXPECT_EQ(back, t) << static_cast<int>(kind);
    }
}

// The 62-bit field can hold about 4.6e18 but the last date is near 3.2e18, so a raw value can
// carry ticks that stand for no date. Adding 1 to kMaxTicks does not spill into the kind bits;
// what is tested is the range check, at its edge and with all 62 bits set.
TEST(DateTime, RawTicksPastTheLastOneAreRefusedWhateverTheKind) {
    for (std::uint64_t kind = 0; kind < 4; ++kind) {
        DateTime out;
        EXPECT_TRUE(DateTime::FromRaw(kind << 62 | static_cast<std::uint64_t>(DateTime::kMaxTicks), out));
        EXPECT_EQ(out.ticks, DateTime::kMaxTicks);
        EXPECT_FALSE(DateTime::FromRaw(kind << 62 | static_cast<std::uint64_t>(DateTime::kMaxTicks + 1), out))
            << kind;
        EXPECT_FALSE(DateTime::FromRaw(kind << 62 | 0x3FFF'FFFF'FFFF'FFFFull, out)) << kind;
    }
}

TEST(DateTime, HoursSinceCountsWallClockTicksEitherWay) {
    const DateTime start = DateTime::Local(2024, 3, 31, 1, 0, 0);
    // 90 minutes is 1.5 hours. An earlier time measured from a later one comes out negative, not
    // as an absolute distance.
    EXPECT_DOUBLE_EQ(start.AddSeconds(90 * 60).HoursSince(start), 1.5);
    EXPECT_DOUBLE_EQ(start.HoursSince(start.AddSeconds(3600)), -1.0);
    // The kind plays no part: no time zone is applied.
    EXPECT_DOUBLE_EQ((DateTime{start.ticks + DateTime::kTicksPerHour, DateTimeKind::Utc}).HoursSince(start),
                     1.0);
}

// Dates from outside (a recording's clock, a save's) can be anything a 64-bit integer holds: the sums stay
// inside the calendar and the differences overflow nothing.
TEST(DateTime, DateMathsHoldsAtTheEndsOfTheCalendar) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const DateTime last{DateTime::kMaxTicks, DateTimeKind::Local};
    EXPECT_EQ(last.AddSeconds(1).ticks, DateTime::kMaxTicks);
    EXPECT_EQ(last.AddSeconds(kMax).ticks, DateTime::kMaxTicks);
    EXPECT_EQ(DateTime{}.AddSeconds(kMin).ticks, 0);
    EXPECT_EQ((DateTime{kMin, DateTimeKind::Local}).AddSeconds(60).ticks, 60 * DateTime::kTicksPerSecond);
    const double hours = (DateTime{kMin, DateTimeKind::Local}).HoursSince(last);
    EXPECT_TRUE(std::isfinite(hours));
    EXPECT_LT(hours, -1e8);
    EXPECT_GT(last.HoursSince(DateTime{kMin, DateTimeKind::Local}), 1e8);
}

}  // namespace
