/*
 * Fills the object's screen rectangle with one flat colour, and draws nothing when it has no area
 * or the colour is fully transparent.
 */
#include "platform/ui/Image.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

void Image::Fields(FieldVisitor& v) {
    v("color", color);
}

void Image::Paint(UiPaintContext& ctx, const UiSpace& space) {
    const UiRect r = space.ScreenRect();
    if (r.size().x <= 0.0f || r.size().y <= 0.0f || color.a <= 0.0f) return;
    ctx.painter.FillRect(r, color, 0.0f);
}

}  // namespace platform
