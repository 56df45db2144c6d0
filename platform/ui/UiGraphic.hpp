// Base of the UI components that draw something in their object's rectangle (boxes, fills, text) with
// one colour, which tweens and transitions reach through Tintable. The UI system calls Paint in tree
// order, parents before children, on active and enabled graphics.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/tween/Tintable.hpp"
#include "platform/ui/UiRect.hpp"

namespace platform {

class UiPainter;
class UiSystem;

struct UiPaintContext {
    UiPainter& painter;
    UiSystem& ui;
};

class UiGraphic : public Component, public Tintable {
public:
    glm::vec4 color{1.0f};

    glm::vec4 TweenColor() const override { return color; }
    void SetTweenColor(const glm::vec4& rgba) override { color = rgba; }

    // `space` is the object's laid-out space; its ScreenRect() is where to draw.
    virtual void Paint(UiPaintContext& ctx, const UiSpace& space) = 0;
};

}  // namespace platform
