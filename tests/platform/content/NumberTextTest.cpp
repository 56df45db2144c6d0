// Call arguments parse as std::from_chars does on the native build, bit for bit, refusals included:
// the web build's library has no float from_chars, so both builds go through one parser, and a scene
// that loads on one must load the same on the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/content/NumberText.hpp"

namespace {

std::uint32_t Bits(float v) {
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

struct FloatCase {
    const char* text;
    std::optional<std::uint32_t> bits;  // empty: refused
};

// Expected figures are what libstdc++'s std::from_chars gives, with the whole text required.
TEST(NumberText, FloatsParseLikeFromChars) {
    const FloatCase cases[] = {
        {"1", 0x3f800000},
        {"-1.5", 0xbfc00000},
        {".5", 0x3f000000},
        {"5.", 0x40a00000},
        {"-.5", 0xbf000000},
        {"00001", 0x3f800000},
        {"1e+5", 0x47c35000},
        {"1E-3", 0x3a83126f},
        {"-0", 0x80000000},
        {"0e999", 0x00000000},
        {"3.4028235e38", 0x7f7fffff},  // the largest float
        {"1e-39", 0x000ae398},         // a subnormal
        {"7.1e-46", 0x00000001},       // rounds up to the smallest subnormal
        {"123456789012345678901234567890", 0x6fc77488},
        {"INF", 0x7f800000},
        {"-infinity", 0xff800000},
        {"NaN", 0x7fc00000},
        {"nan(abc)", 0x7fc00000},
        // refused: not a number, or not the whole text
        {"", {}},
        {"-", {}},
        {".", {}},
        {"+1", {}},
        {" 1", {}},
        {"1 ", {}},
        {"1e", {}},
        {"1e+", {}},
        {"1,5", {}},
        {"1.5f", {}},
        {"0x1p3", {}},
        {"infin", {}},
        {"nan(", {}},
        {"nan(a b)", {}},
        // refused: out of range, though the parser underneath would give infinity or zero
        {"1e39", {}},
        {"-1e39", {}},
        {"3.4028236e38", {}},
        {"1e45000", {}},
        {"1e-46", {}},
        {"-1e-46", {}},
        {"7e-46", {}},
        {"1e-45000", {}},
    };
    for (const auto& c : cases) {
        const std::optional<float> v = platform::ParseFloat(c.text);
        ASSERT_EQ(v.has_value(), c.bits.has_value()) << "'" << c.text << "'";
        if (v) {
            EXPECT_EQ(Bits(*v), *c.bits) << "'" << c.text << "'";
        }
    }
}

TEST(NumberText, IntsNeedTheWholeText) {
    EXPECT_EQ(platform::ParseInt("42"), 42);
    EXPECT_EQ(platform::ParseInt("-7"), -7);
    EXPECT_EQ(platform::ParseInt("2147483647"), 2147483647);
    for (const char* bad : {"", "+1", " 1", "1 ", "1.0", "2147483648", "0x10"})
        EXPECT_EQ(platform::ParseInt(bad), std::nullopt) << "'" << bad << "'";
}

// The parser reads only the view it is given, not up to a terminator beyond it.
TEST(NumberText, ReadsOnlyTheView) {
    const std::string text = "2.5e3";
    EXPECT_EQ(platform::ParseFloat(std::string_view(text).substr(0, 3)), 2.5f);
    EXPECT_EQ(platform::ParseInt(std::string_view("123").substr(0, 2)), 12);
}

}  // namespace
