// Screen rectangles and the 2D space a UI node lays out in. Canvas pixels have their origin at the
// bottom-left corner of the screen with y up (input converts from the window's top-left origin).
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The overlap of both; empty (max at min) when they do not meet.
    UiRect Intersect(const UiRect& o) const {
        const glm::vec2 lo = glm::max(min, o.min);
        return {lo, glm::max(lo, glm::min(max, o.max))};
    }
    bool operator==(const UiRect&) const = default;
};

// Where a node's local space sits on the screen: screen = origin + local * scale. `rect` is the node's own
// rectangle in its local space (the pivot is its local origin); its children lay out inside it.
struct UiSpace {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    UiRect rect;
    // The part of the screen this node may draw in and take presses in: everywhere, unless a scroll
    // list above it clips its content to its viewport.
    UiRect clip{glm::vec2(-kUnclipped), glm::vec2(kUnclipped)};
    static constexpr float kUnclipped = 1e30f;

    bool clipped() const { return clip.min.x > -kUnclipped || clip.max.x < kUnclipped; }
    glm::vec2 ToScreen(glm::vec2 local) const { return origin + local * scale; }
    // The rectangle on screen; a negative scale mirrors it but min stays below max.
    UiRect ScreenRect() const {
        const glm::vec2 a = ToScreen(rect.min), b = ToScreen(rect.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

}  // namespace platform
