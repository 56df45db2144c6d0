// PNG files of rendered frames through stb_image_write. GL hands rows bottom first; files want the top
// row first, so rows are flipped here. No GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes `rgba` (width * height * 4 bytes, bottom row first) as a PNG, alpha forced opaque. False,
// after logging, when the size is wrong or the file cannot be written.
bool WritePngBottomUp(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba);

}  // namespace platform
