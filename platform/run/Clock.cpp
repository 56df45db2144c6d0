/*
 * Gives the pinned time if a source is set, else the system's local time; std::tm counts years
 * from 1900 and months from 0, hence the offsets.
 */
#include "platform/run/Clock.hpp"

#include <ctime>

namespace platform {

DateTime Clock::Now() const {
    if (override_) return override_();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime::Local(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec);
}

}  // namespace platform
