/*
 * Decodes a PNG with stb_image, forced to four channels whatever the file holds, and copies the
 * pixels out before freeing the decoder's own buffer.
 */
#include "tests/platform/render/PngFile.hpp"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace render_test {

Png LoadPng(const std::string& path) {
    Png png;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
    if (!data) return {};
    png.rgba.assign(data,
                    data + static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 4);
    stbi_image_free(data);
    return png;
}

}  // namespace render_test
