// Base of the UI components that draw something in their object's rectangle (boxes, fills, text).
// The UI system calls Paint in tree order, parents before children, on active and enabled graphics.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/UiRect.hpp"

namespace platform {

class UiPainter;
class UiSystem;

struct UiPaintContext {
    UiPainter& painter;
    UiSystem& ui;
};

class UiGraphic : public Component {
public:
    // `space` is the object's laid-out space; its ScreenRect() is where to draw.
    virtual void Paint(UiPaintContext& ctx, const UiSpace& space) = 0;
};

}  // namespace platform
