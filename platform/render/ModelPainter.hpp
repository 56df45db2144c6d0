// What a UI painter that can show 3D models offers besides the 2D shapes: models seen through a camera
// of their own, drawn into a UI rectangle over what the UI has painted so far and under what it paints
// next. GlUiPainter implements it; painters without it leave the models out. Main thread only.
#pragma once

#include "platform/ui/UiRect.hpp"

namespace platform {

struct RenderList;

class ModelPainter {
public:
    virtual ~ModelPainter() = default;
    // `rect` is in the UI's screen pixels (bottom-left origin); `models` carries its own view,
    // projection and lights, framed for that rectangle, and is the caller's for the call.
    virtual void DrawModels(const UiRect& rect, const RenderList& models) = 0;
};

}  // namespace platform
