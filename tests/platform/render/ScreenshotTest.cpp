// Screenshots come out the right way up (GL's bottom row last in the file), opaque, and a bad size
// or an unwritable place is refused with false.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Screenshot.hpp"
#include "tests/platform/render/PngFile.hpp"
#include "tests/support/TempDir.hpp"

namespace {

TEST(Screenshot, RowsAreFlippedAndAlphaIsOpaque) {
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/shot.png";
    // 2 x 3 pixels, bottom row first: red, green, blue rows; alpha left at 0 as window buffers may have it.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(y == 0 ? 255 : 0), std::uint8_t(y == 1 ? 255 : 0),
                                     std::uint8_t(y == 2 ? 255 : 0), std::uint8_t(x)});
    ASSERT_TRUE(platform::WritePngBottomUp(path, 2, 3, rgba));
    const render_test::Png png = render_test::LoadPng(path);
    ASSERT_EQ(png.width, 2);
    ASSERT_EQ(png.height, 3);
    EXPECT_EQ(png.At(0, 0), glm::ivec4(0, 0, 255, 255)) << "top row of the file is GL's last row";
    EXPECT_EQ(png.At(1, 1), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(png.At(1, 2), glm::ivec4(255, 0, 0, 255));
}

TEST(Screenshot, BadSizeOrPlaceIsRefused) {
    testing_support::TempDir dir;
    EXPECT_FALSE(platform::WritePngBottomUp(dir.str() + "/a.png", 4, 4, std::vector<std::uint8_t>(10)));
    EXPECT_FALSE(platform::WritePngBottomUp(dir.str() + "/a.png", 0, 4, {}));
    EXPECT_FALSE(
        platform::WritePngBottomUp(dir.str() + "/no/such/dir/a.png", 1, 1, std::vector<std::uint8_t>(4)));
}

}  // namespace
