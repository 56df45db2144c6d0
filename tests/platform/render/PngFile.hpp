// Reads PNG files back for the render tests (stb_image; its implementation lives in PngFile.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace render_test {

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    glm::ivec4 At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Empty (width 0) when the file is missing or not a PNG.
Png LoadPng(const std::string& path);

}  // namespace render_test
