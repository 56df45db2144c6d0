// Counter arithmetic that stops at the ends of a 32-bit int instead of wrapping (a wrap would turn a
// long-played counter negative, and signed overflow is undefined). Every counter the game adds to uses it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Adds one in place, staying at the largest value.
constexpr void SaturatingIncrement(std::int32_t& counter) {
    counter = SaturatingAdd(counter, 1);
}

}  // namespace game
