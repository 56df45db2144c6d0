// A running 64-bit FNV-1a hash over exact value bits, for state hashes that two runs compare.
// Hand-written (a few lines) because std::hash promises no figure across machines, compilers or runs.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/BitCast.hpp"

namespace platform {

class Hasher {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    void Byte(std::uint8_t b) { value_ = (value_ ^ b) * kPrime; }
    // Numbers go in as their exact bits, least significant byte first, so the figure does not depend on
    // the machine's byte order; floats are not rounded (0.0 and -0.0 differ).
    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Add(T v) {
        if constexpr (std::is_enum_v<T>) {
            Add(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::same_as<T, bool>) {
            Byte(v ? 1 : 0);
        } else {
            using Bits = std::conditional_t<
                sizeof(T) == 8, std::uint64_t,
                std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                   std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
            static_assert(sizeof(Bits) == sizeof(T));
            const Bits bits = BitCast<Bits>(v);
            // Written out rather than through Byte(): this runs a few hundred thousand times per world
            // hash, and debug builds do not inline.
            for (std::size_t i = 0; i < sizeof(T); ++i)
                value_ = (value_ ^ static_cast<std::uint8_t>(bits >> (8 * i))) * kPrime;
        }
    }
    // Length first, so "ab" + "c" and "a" + "bc" differ.
    void Add(std::string_view s) {
        Add(static_cast<std::uint64_t>(s.size()));
        for (const char c : s) value_ = (value_ ^ static_cast<std::uint8_t>(c)) * kPrime;
    }

    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = kOffsetBasis;
};

}  // namespace platform
