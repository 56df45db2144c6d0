// Strict UTF-8: checking, repair and decoding to code points, one reading of the bytes for every user
// (the NRBF codec, whose .NET peer refuses anything else, and the font). Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Strict: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view s);

// `s` with each byte that starts no valid sequence replaced by U+FFFD, going on at the next byte; a
// valid string comes back unchanged.
std::string ToValidUtf8(std::string_view s);

// The code points of `s`, read the same way: each byte that starts no valid sequence gives one U+FFFD,
// so DecodeUtf8(s) is exactly the code points of ToValidUtf8(s).
std::u32string DecodeUtf8(std::string_view s);

}  // namespace platform
