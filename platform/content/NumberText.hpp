// Whole-text numbers for scene files' call arguments: the text is the number, nothing before or after.
// Floats follow std::from_chars (general format, C locale): an optional '-', no '+', no blanks, no hex;
// "inf", "infinity" and "nan" in any case; a value too large for a float, or a non-zero one that
// rounds to zero, is refused as out of range.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace platform
