/*
 * Paints a clockwise sector of a disc or ring, leaving out empty rectangles, fills of zero and
 * transparent colours.
 */
#include "platform/ui/CircleFill.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldVisitor.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

void CircleFill::Fields(FieldVisitor& v) {
    v("color", color);
    v("fillAmount", fillAmount);
    v("thickness", thickness);
}

void CircleFill::Paint(UiPaintContext& ctx, const UiSpace& space) {
    const UiRect r = space.ScreenRect();
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // A NaN fill (0/0 progress) draws nothing rather than garbage.
    if (!(fill > 0.0f) || r.size().x <= 0.0f || r.size().y <= 0.0f || color.a <= 0.0f) return;
    // The smaller axis scale sets the ring width: 4 units under scales 2 and 3 become 8 pixels.
    const float scale = std::min(std::abs(space.scale.x), std::abs(space.scale.y));
    ctx.painter.FillCircleSector(r, fill, std::max(0.0f, thickness * scale), color);
}

}  // namespace platform
