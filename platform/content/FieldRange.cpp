#include "platform/content/FieldRange.hpp"

#include <fmt/format.h>

namespace platform {

std::string Range::Text() const {
    // Shortest round-trip form: 86400 and 1e+06 rather than every digit of a double.
    return fmt::format("from {} to {}", min, max);
}

}  // namespace platform
