// UTF-8 checks for strings in serialized streams: the .NET reader refuses anything but valid UTF-8,
// so what we write must be valid and what we read must be too.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Strict: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view s);

// `s` with each invalid byte sequence replaced by U+FFFD, as .NET's encoder does for a broken string.
std::string ToValidUtf8(std::string_view s);

}  // namespace platform
