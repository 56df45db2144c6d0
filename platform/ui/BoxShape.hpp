// A filled box over the object's rectangle: a colour and optional rounded corners.
#pragma once

#include "platform/ui/UiGraphic.hpp"

namespace platform {

class BoxShape : public UiGraphic {
public:
    // In canvas units; clamped to half the shorter side when drawn.
    float cornerRadius = 0.0f;

    void Fields(FieldVisitor& v) override;
    void Paint(UiPaintContext& ctx, const UiSpace& space) override;
};

}  // namespace platform
