// Byte counts from a file's counts: at the web build's 32-bit width a product that wraps is no size,
// where plain size_t arithmetic there gives a small one that passes a bounds check.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/CheckedSize.hpp"

namespace {

using platform::CheckedProduct;

TEST(CheckedSize, A32BitProductThatWrapsIsNoSize) {
    // An Int32 array of this length "takes" 4 bytes when 4 * length is taken modulo 2^32.
    const std::int32_t length = 0x40000001;
    ASSERT_EQ(static_cast<std::uint32_t>(4u * static_cast<std::uint32_t>(length)), 4u) << "the wrap shown";
    EXPECT_EQ(CheckedProduct<std::uint32_t>(length, 4), std::nullopt);
    EXPECT_EQ(CheckedProduct<std::uint64_t>(length, 4), 0x100000004ull);

    const struct {
        std::int64_t count, each;
        std::optional<std::uint32_t> bytes;
    } cases[] = {
        {0, 4, 0u},
        {0x7fffffff, 0, 0u},
        {5, 4, 20u},
        {0x3fffffff, 4, 0xfffffffcu},      // the largest that fits
        {0x40000000, 4, std::nullopt},     // one more wraps to 0
        {0x7fffffff, 8, std::nullopt},     // an Int64 array of the largest length
        {0x10000, 0x10000, std::nullopt},  // 2^32
        {0xffff, 0x10001, 0xffffffffu},    // 2^32 - 1
        {-1, 4, std::nullopt},             // a negative count
        {4, -1, std::nullopt},
        {0x100000000ll, 1, std::nullopt},  // a count wider than the size type
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckedProduct<std::uint32_t>(c.count, c.each), c.bytes) << c.count << " * " << c.each;
    EXPECT_EQ(CheckedProduct(std::numeric_limits<std::size_t>::max(), 2), std::nullopt);
}

}  // namespace
