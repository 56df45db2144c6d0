// A circular fill over the object's rectangle: the inscribed disc (or ring) drawn from 12 o'clock
// clockwise over `fillAmount` of a full turn, as progress circles show it.
#pragma once

#include "platform/ui/UiGraphic.hpp"

namespace platform {

class CircleFill : public UiGraphic {
public:
    // 0 draws nothing, 1 the whole circle; values outside are clamped.
    float fillAmount = 1.0f;
    // Ring width in canvas units; 0 fills the whole disc.
    float thickness = 0.0f;

    void Fields(FieldVisitor& v) override;
    void Paint(UiPaintContext& ctx, const UiSpace& space) override;

    void SetFillAmount(float f) { fillAmount = f; }
};

}  // namespace platform
