/*
 * Paints a filled, optionally rounded box over the object's screen rectangle, skipping empty
 * rectangles and fully transparent colours.
 */
#include "platform/ui/BoxShape.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldVisitor.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

void BoxShape::Fields(FieldVisitor& v) {
    v("color", color);
    v("cornerRadius", cornerRadius);
}

void BoxShape::Paint(UiPaintContext& ctx, const UiSpace& space) {
    const UiRect r = space.ScreenRect();
    const glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f || color.a <= 0.0f) return;
    const float scale = std::min(std::abs(space.scale.x), std::abs(space.scale.y));
    // A 100 by 40 pixel box with radius 30 at scale 1 gets 20.
    const float radius = std::clamp(cornerRadius * scale, 0.0f, 0.5f * std::min(size.x, size.y));
    ctx.painter.FillRect(r, color, radius);
}

}  // namespace platform
