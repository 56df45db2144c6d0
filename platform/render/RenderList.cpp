/*
 * Turns the active world into one frame's draw list: a single walk gathers components, then
 * lights, camera and draws are filled in. Draws come last because AddDraw reads the list's view
 * matrix for each item's depth, and SortDraws needs those depths. ModelView fills its own lists
 * through the same AddDraw, SortDraws and SetDefaultLight, so a change to them shows in the UI as
 * well.
 */
#include "platform/render/RenderList.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ModelView.hpp"
#include "platform/render/SceneWalk.hpp"
#include "platform/render/SkyMaterial.hpp"

namespace platform {

namespace {

// Below this the draw counts as blended; at zero it is skipped.
constexpr float kOpaqueAlpha = 0.999f;

struct Gathered {
    Camera* firstCamera = nullptr;
    Camera* mainCamera = nullptr;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshes;
};

void Gather(Component* c, Gathered& g, RenderList& out) {
    if (!c->isActiveAndEnabled()) return;
    if (auto* mesh = ComponentCast<MeshRenderer>(c)) {
        g.meshes.push_back(mesh);
    } else if (auto* cam = ComponentCast<Camera>(c)) {
        if (!g.firstCamera) g.firstCamera = cam;
        // The first marked camera in walk order wins, the same preference as Camera::main.
        if (!g.mainCamera && cam->mainCamera) g.mainCamera = cam;
    } else if (auto* light = ComponentCast<Light>(c)) {
        g.lights.push_back(light);
    } else if (auto* sky = ComponentCast<SkyMaterial>(c)) {
        if (!out.sky || SkyOutranks(*sky, *out.sky)) out.sky = sky;
    } else if (auto* fx = ComponentCast<ParticleEmitter>(c)) {
        // Emitters with no live particles are left out, so backends get only those with something
        // to draw.
        if (fx->liveCount() > 0) out.particles.push_back(fx);
    }
}

glm::vec3 Rgb(const glm::vec4& c) {
    return glm::vec3(c);
}

// A model view's models are drawn by the UI, in its rectangle.
bool ShownByUi(const GameObject& o) {
    // Does not ask whether the view is enabled: a switched-off one still keeps its object out of
    // the world pass.
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (ComponentCast<const ModelView>(o.GetComponentAt(i))) return true;
    return false;
}

void SetLights(const std::vector<Light*>& lights, LightSet& out) {
    if (lights.empty()) {
        SetDefaultLight(out);
        return;
    }
    // A light past kMaxLights gives no directional light, but its ambient colours still count.
    // Ambient is summed over all lights and not scaled by intensity.
    for (Light* l : lights) {
        if (out.count < LightSet::kMaxLights) {
            out.direction[out.count] = l->Direction();
            out.color[out.count] = Rgb(l->color);
            out.intensity[out.count] = l->intensity;
            ++out.count;
        }
        out.ambientSky += Rgb(l->ambientColor);
        out.ambientGround += Rgb(l->groundColor);
    }
}

}  // namespace

void SetDefaultLight(LightSet& out) {
    // Built only to read Light's default values, so the fallback follows them. It belongs to no
    // object, so the direction is written out instead of asked from Direction().
    const Light fallback;
    out.count = 1;
    out.direction[0] = glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f));
    out.color[0] = Rgb(fallback.color);
    out.intensity[0] = fallback.intensity;
    out.ambientSky = Rgb(fallback.ambientColor);
    out.ambientGround = Rgb(fallback.groundColor);
}

// Set `list.view` before calling this. The depth is that of the model's origin, not of its nearest
// point.
void AddDraw(RenderList& list, MeshRenderer& renderer, const glm::mat4& model) {
    DrawItem item{&renderer, model, renderer.DrawColor(), 0.0f};
    if (item.color.a <= 0.0f) return;
    item.viewDepth = (list.view * item.model[3]).z;
    (item.color.a < kOpaqueAlpha ? list.blended : list.opaque).push_back(item);
}

// Near first lets the depth test reject hidden opaque pixels early; blending needs far first.
// Stable sorting keeps items of equal depth in the order they were added, so they do not swap
// between frames.
void SortDraws(RenderList& list) {
    auto nearFirst = [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; };
    std::stable_sort(list.opaque.begin(), list.opaque.end(), nearFirst);
    std::stable_sort(list.blended.begin(), list.blended.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

bool SkyOutranks(const SkyMaterial& a, const SkyMaterial& b) {
    return a.priority > b.priority || (a.priority == b.priority && a.order() > b.order());
}

RenderList CollectRenderList(World& world, float aspect) {
    RenderList out;
    Gathered g;
    VisitActiveObjects(world, [&](GameObject& o) {
        // Returns before Gather, so a camera or light on the same object is left out too.
        if (ShownByUi(o)) return false;
        for (std::size_t i = 0; i < o.componentCount(); ++i) Gather(o.GetComponentAt(i), g, out);
        return true;
    });
    SetLights(g.lights, out.lights);
    out.camera = g.mainCamera ? g.mainCamera : g.firstCamera;
    // Without a camera the list still carries lights, sky and particles, but no draws.
    if (!out.camera) return out;
    out.view = out.camera->ViewMatrix();
    out.projection = out.camera->ProjectionMatrix(aspect);
    out.cameraPosition = out.camera->transform().position();
    for (MeshRenderer* m : g.meshes) AddDraw(out, *m, m->transform().WorldMatrix());
    SortDraws(out);
    return out;
}

}  // namespace platform
