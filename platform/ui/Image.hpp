// A flat-coloured image over the object's rectangle (no texture: the game's art is drawn in code).
#pragma once

#include "platform/ui/UiGraphic.hpp"

namespace platform {

class Image : public UiGraphic {
public:
    void Fields(FieldVisitor& v) override;
    void Paint(UiPaintContext& ctx, const UiSpace& space) override;
};

}  // namespace platform
