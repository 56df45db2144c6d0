#include "game/shared/NumberFormat.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

std::string FormatTwoDecimals(double value) {
    // Work in whole hundredths so halves round away from zero, not to even as printf does.
    const long long hundredths = std::llround(value * 100.0);
    const long long magnitude = std::llabs(hundredths);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", hundredths < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return buf;
}

std::string FormatPercent(double fraction) {
    return FormatTwoDecimals(fraction * 100.0) + " %";
}

}  // namespace game
