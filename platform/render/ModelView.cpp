/*
 * Paints the meshes under an object into its UI rectangle: Paint finds the rectangle and a capable
 * painter, CollectModels builds a complete draw list with its own camera and light. The list is
 * built anew at every Paint, so changed meshes show at once.
 */
#include "platform/render/ModelView.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ModelPainter.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

void ModelView::Fields(FieldVisitor& v) {
    v("radius", radius);
    v("fieldOfView", fieldOfView);
}

void ModelView::Paint(UiPaintContext& ctx, const UiSpace& space) {
    auto* painter = dynamic_cast<ModelPainter*>(&ctx.painter);
    const UiRect rect = space.ScreenRect();
    // The size test also keeps the aspect below from dividing by zero.
    if (!painter || rect.size().x < 1.0f || rect.size().y < 1.0f) return;
    const RenderList list = CollectModels(rect.size().x / rect.size().y);
    if (!list.opaque.empty() || !list.blended.empty()) painter->DrawModels(rect, list);
}

RenderList ModelView::CollectModels(float aspect) const {
    RenderList out;
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 170.0f));
    const float r = std::max(radius, 1e-3f);
    // Far enough that the sphere fits both ways: its tangent lines meet the view's edges.
    const float halfWide = std::atan(std::tan(fov * 0.5f) * std::max(aspect, 1e-3f));
    // The narrower half angle decides. Radius 1, 30 degrees and a square give 1 / sin(15°) = 3.86,
    // with clip planes at 1.86 and 5.86; at aspect 0.5 the half width is 7.6 degrees and the
    // distance grows to about 7.5.
    const float distance = r / std::sin(std::min(fov * 0.5f, halfWide));
    out.cameraPosition = {0.0f, 0.0f, -distance};
    out.view = glm::translate(glm::mat4(1.0f), -out.cameraPosition);
    out.projection = glm::perspectiveLH_NO(fov, std::max(aspect, 1e-3f), std::max(distance - 2.0f * r, 1e-3f),
                                           distance + 2.0f * r);
    SetDefaultLight(out.lights);
    // Cancels the object's own world transform, so its place, turn and scale on the UI do not
    // disturb the framing.
    const glm::mat4 toView = glm::inverse(transform().WorldMatrix());
    for (MeshRenderer* mesh : gameObject().GetComponentsInChildren<MeshRenderer>())
        if (mesh->isActiveAndEnabled()) AddDraw(out, *mesh, toView * mesh->transform().WorldMatrix());
    SortDraws(out);
    return out;
}

}  // namespace platform
