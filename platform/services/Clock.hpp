// Local date and time for the game (days played, timestamps). Tests can pin the clock.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

struct LocalDateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // Ticks of 100 ns since 0001-01-01 00:00 in local time (the save file stores this).
    long long ticks = 0;
};

class Clock {
public:
    LocalDateTime Now() const;
    // Fixes what Now() returns (tests); nullptr restores the real clock.
    void Override(std::function<LocalDateTime()> source) { override_ = std::move(source); }

    static LocalDateTime FromTicks(long long ticks);
    static long long ToTicks(int year, int month, int day, int hour, int minute, int second);

private:
    std::function<LocalDateTime()> override_;
};

}  // namespace platform
