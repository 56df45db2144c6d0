#include "platform/content/NumberText.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

// The web build's C++ library has no floating-point std::from_chars; fast_float (the parser behind
// the native library's) serves both builds, so a call parses to the same bits everywhere.
#include <fast_float/fast_float.h>

namespace platform {

namespace {

// fast_float answers an overflow with infinity and an underflow with zero; from_chars calls both out
// of range. Only a written infinity is one, and only digits that are all zero make a zero.
bool OutOfRange(std::string_view text, float v) {
    std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
    if (std::isinf(v)) return digits.empty() || (digits.front() != 'i' && digits.front() != 'I');
    if (v != 0) return false;
    for (const char c : digits) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float v = 0;
    const char* end = text.data() + text.size();
    const auto r = fast_float::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || OutOfRange(text, v)) return std::nullopt;
    return v;
}

}  // namespace platform
