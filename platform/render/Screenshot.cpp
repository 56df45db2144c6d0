/*
 * Checks a frame's size, flips its rows in place, makes it opaque and writes it as a PNG, working
 * on the buffer it was handed by value.
 */
#include "platform/render/Screenshot.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform {

bool WritePngBottomUp(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba) {
    // Negative sizes become 0 before the cast, which would otherwise wrap them to huge values, and
    // the product is formed in size_t rather than int.
    const auto expected =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != expected) {
        spdlog::error("render: screenshot {}: {}x{} pixels do not match {} bytes", path, width, height,
                      rgba.size());
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Half the rows are enough: with height 5, rows 0 and 4, then 1 and 3 trade places and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), static_cast<int>(row))) {
        spdlog::error("render: cannot write screenshot {} (is the directory there and writable?)", path);
        return false;
    }
    spdlog::info("render: screenshot written to {}", path);
    return true;
}

}  // namespace platform
