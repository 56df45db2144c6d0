// Numbers as the player sees them: the percent format of the loading label and two-decimal values.
#include <gtest/gtest.h>

#include "game/shared/NumberFormat.hpp"

namespace {

TEST(NumberFormat, PercentInTheInvariantStyle) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.00 %"},     {0.5, "50.00 %"},      {1.0, "100.00 %"},   {0.123456, "12.35 %"},
        {0.00125, "0.13 %"}, {0.99999, "100.00 %"}, {-0.25, "-25.00 %"},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(game::FormatPercent(value), expected) << value;
}

TEST(NumberFormat, TwoDecimalsRoundHalvesAwayFromZero) {
    const std::pair<double, const char*> cases[] = {
        {1.0, "1.00"}, {1.5, "1.50"}, {0.125, "0.13"}, {12.0, "12.00"}, {-0.125, "-0.13"},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(game::FormatTwoDecimals(value), expected) << value;
}

}  // namespace
