// The bits of one trivially copyable value read as another type of the same size (std::bit_cast's job).
// Hand-written because the web build's C++ library has no std::bit_cast; both builds use this one.
#pragma once

#include <cstring>
#include <type_traits>

namespace platform {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From> && std::is_trivially_default_constructible_v<To>) To
    BitCast(const From& from) {
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace platform
