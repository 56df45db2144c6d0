/*
 * Stateless size arithmetic in which every resulting side is at least one pixel.
 */
#include "platform/window/PlayArea.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

PlayArea FitPlayArea(glm::ivec2 window, float aspect) {
    const int w = std::max(window.x, 1);
    const int h = std::max(window.y, 1);
    PlayArea area{{0.0f, 0.0f}, {static_cast<float>(w), static_cast<float>(h)}};
    if (aspect <= 0.0f) return area;
    // The height stays and the width follows: 1920x1080 at aspect 0.5625 gives 607.5, rounded to
    // 608, with (1920 - 608) / 2 = 656 pixels to its left.
    const int fitWidth = std::max(static_cast<int>(std::lround(static_cast<float>(h) * aspect)), 1);
    if (fitWidth >= w) return area;  // as narrow as the play area or narrower: the phone case
    area.size.x = static_cast<float>(fitWidth);
    // Whole pixels keep the UI's edges crisp.
    area.origin.x = static_cast<float>((w - fitWidth) / 2);
    return area;
}

glm::ivec2 FitWindowToDisplay(glm::ivec2 wanted, glm::ivec2 display) {
    if (display.x <= 0 || display.y <= 0 || wanted.x <= 0 || wanted.y <= 0) return wanted;
    if (wanted.x <= display.x && wanted.y <= display.y) return wanted;
    // The tighter side sets the scale: 540x960 on 800x480 takes 0.5 and becomes 270x480. Rounding
    // down keeps both sides within the display.
    const double s =
        std::min(static_cast<double>(display.x) / wanted.x, static_cast<double>(display.y) / wanted.y);
    return {std::max(static_cast<int>(std::floor(wanted.x * s)), 1),
            std::max(static_cast<int>(std::floor(wanted.y * s)), 1)};
}

}  // namespace platform
