// What one frame draws, gathered from the world in a single walk without touching GL: the main
// camera's matrices, the sky, the lights, the mesh renderers split into opaque (nearest first) and
// blended (farthest first) draws, and the particle emitters with live particles.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Camera;
class MeshRenderer;
class ParticleEmitter;
class SkyMaterial;
class World;

struct DrawItem {
    MeshRenderer* renderer = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float viewDepth = 0.0f;  // distance along the camera's forward axis
};

struct LightSet {
    static constexpr int kMaxLights = 4;
    int count = 0;
    glm::vec3 direction[kMaxLights]{};  // direction the light travels
    glm::vec3 color[kMaxLights]{};      // as authored
    float intensity[kMaxLights]{};
    glm::vec3 ambientSky{0.0f};
    glm::vec3 ambientGround{0.0f};
};

struct RenderList {
    Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    SkyMaterial* sky = nullptr;
    LightSet lights;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> blended;
    std::vector<const ParticleEmitter*> particles;
};

// `aspect` is the drawable's width / height. A world without lights gets one soft default light.
// Models under a ModelView are left out: the UI draws them in their rectangle.
RenderList CollectRenderList(World& world, float aspect);

// `renderer` drawn with `model`, among the opaque or the blended draws by its colour's alpha (left out
// at 0), its depth taken from `list.view`.
void AddDraw(RenderList& list, MeshRenderer& renderer, const glm::mat4& model);
// Opaque draws nearest first, blended ones farthest first.
void SortDraws(RenderList& list);
// The one soft light of a world that has none.
void SetDefaultLight(LightSet& out);

// True when `a` should be drawn instead of `b`: higher priority, or the same and made current later.
bool SkyOutranks(const SkyMaterial& a, const SkyMaterial& b);

}  // namespace platform
