// How numbers are shown to the player: plain integers, percentages in the standard percent format
// ("50.00 %", invariant culture) and fixed two-decimal values ("0.00", the weapon power).
#pragma once

#include <string>

namespace game {

// `fraction` × 100 with two decimals, a space and a percent sign; halves round away from zero.
std::string FormatPercent(double fraction);
// Two decimals, halves away from zero: 1.5 → "1.50", 0.125 → "0.13".
std::string FormatTwoDecimals(double value);

}  // namespace game
