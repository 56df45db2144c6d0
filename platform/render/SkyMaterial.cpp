/*
 * Decides which sky a world shows. Enabling a sky or calling MakeCurrent stamps it with the
 * world's next order number, and Current searches the active objects for the one SkyOutranks
 * prefers.
 */
#include "platform/render/SkyMaterial.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/SceneWalk.hpp"

namespace platform {

namespace {
// Orders are only compared between skies of one world, so each world counts its own.
struct SkyOrders {
    // Starts at 1, so 0 stays the order of a sky never made current.
    std::uint64_t next = 1;
};
}  // namespace

void SkyMaterial::Fields(FieldVisitor& v) {
    v("topColor", topColor);
    v("horizonColor", horizonColor);
    v("bottomColor", bottomColor);
    v("exponent", exponent);
    v("priority", priority);
    v("sunColor", sunColor);
    v("sunSize", sunSize);
    v("fogStart", fogStart);
    v("fogEnd", fogEnd);
}

void SkyMaterial::OnEnable() {
    MakeCurrent();
}

void SkyMaterial::MakeCurrent() {
    // With `next` at 3 this sky takes 3 and the following call 4, so repeated calls keep raising
    // it.
    order_ = world().systems().Own<SkyOrders>().next++;
}

SkyMaterial* SkyMaterial::Current(World& world) {
    SkyMaterial* best = nullptr;
    ForEachActiveObject(world, [&best](GameObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            auto* sky = ComponentCast<SkyMaterial>(o.GetComponentAt(i));
            // The walk skips inactive objects, not disabled components on active ones.
            if (!sky || !sky->isActiveAndEnabled()) continue;
            if (!best || SkyOutranks(*sky, *best)) best = sky;
        }
    });
    return best;
}

}  // namespace platform
