// Byte counts worked out from counts read out of a file. On a 32-bit size_t (the web build) a product
// that 64-bit arithmetic holds wraps to a small number and passes a bounds check; this gives no size
// instead. The width is a parameter so tests can show the 32-bit case on any machine.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace platform {

// count * each, or nothing when either is negative or the product does not fit in Size.
template <std::unsigned_integral Size = std::size_t, std::integral A, std::integral B>
constexpr std::optional<Size> CheckedProduct(A count, B each) {
    if (std::cmp_less(count, 0) || std::cmp_less(each, 0) || !std::in_range<Size>(count) ||
        !std::in_range<Size>(each))
        return std::nullopt;
    const auto a = static_cast<Size>(count), b = static_cast<Size>(each);
    if (b != 0 && a > std::numeric_limits<Size>::max() / b) return std::nullopt;
    return static_cast<Size>(a * b);
}

}  // namespace platform
