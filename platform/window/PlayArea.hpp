// Where the game's fixed-aspect play area sits in a window: a window wider than the play aspect shows
// it centred at full height with bars on the sides; a narrower (phone-shaped) one is filled whole. Also
// the start size of a window that must fit a display. Plain arithmetic, no SDL.
#pragma once

#include <glm/vec2.hpp>

namespace platform {

struct PlayArea {
    glm::vec2 origin{0.0f};  // top-left corner in window pixels
    glm::vec2 size{1.0f};

    bool Contains(glm::vec2 p) const {
        return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + size.x && p.y < origin.y + size.y;
    }
    bool operator==(const PlayArea&) const = default;
};

// `aspect` is width / height; 0 (or less) fills the window. Whole pixels, at least 1 x 1.
PlayArea FitPlayArea(glm::ivec2 window, float aspect);

// `wanted` scaled down, keeping its aspect, until it fits in `display`; unchanged when it fits already
// or the display is unknown (0 x 0).
glm::ivec2 FitWindowToDisplay(glm::ivec2 wanted, glm::ivec2 display);

}  // namespace platform
