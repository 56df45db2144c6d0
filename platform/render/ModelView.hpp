// A UI graphic that shows the models under its object (a shop tile's turning skin) inside its rectangle,
// at its place in the UI's drawing order, through a small camera of its own: solid panels can stand
// behind the model and labels over it. The world pass leaves these models out. Main thread only.
#pragma once

#include "platform/render/RenderList.hpp"
#include "platform/ui/UiGraphic.hpp"

namespace platform {

class ModelView : public UiGraphic {
public:
    // The sphere about the object's origin (in its own units) that the camera frames to fill the
    // rectangle's shorter side.
    float radius = 1.0f;
    // Vertical field of view of the camera, degrees.
    float fieldOfView = 30.0f;

    void Fields(FieldVisitor& v) override;
    void Paint(UiPaintContext& ctx, const UiSpace& space) override;

    // The draws for a rectangle of `aspect` = width / height: every active mesh under the object, placed
    // relative to it, seen from the camera in front (on -z) looking along +z, with one soft light.
    RenderList CollectModels(float aspect) const;
};

}  // namespace platform
