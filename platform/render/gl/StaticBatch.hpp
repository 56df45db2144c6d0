// Static models (MeshRenderer::isStatic) merged into one mesh per material and level of detail, so the
// scenery of a level costs a few draws instead of one per tree: each model moved into world space and
// coloured on the CPU, the members laid out nearest the track's start first (along +z, where the camera
// looks), so the members in view at one level of detail mostly make one index range. Rebuilt only when
// the frame's static draws differ from those it was built from. The upload is injected, as in
// MeshCache, so it runs without GL in tests. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderList.hpp"
#include "platform/render/gl/LitMaterial.hpp"
#include "platform/render/gl/MeshCache.hpp"

namespace platform {

class StaticBatch {
public:
    // Full, Coarse and Far, as MeshRenderer::Detail.
    static constexpr int kDetails = 3;

    // One model in the merge: the sphere the backend culls and picks its detail with (world space, from
    // its full mesh, as for a model drawn alone) and its indices in each detail's mesh.
    struct Member {
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        std::uint32_t first[kDetails]{};
        std::uint32_t count[kDetails]{};
    };
    struct Group {
        LitMaterial material;
        std::vector<Member> members;
        GpuMesh mesh[kDetails];
    };
    // Indices to draw from one detail's mesh.
    struct Run {
        int detail = 0;
        std::uint32_t first = 0, count = 0;
    };
    // A member a run passes over when it is hidden between two of the run's own: drawing a few unseen
    // triangles costs less than another draw.
    static constexpr int kMaxHiddenInRun = 2;

    StaticBatch(MeshCache::Upload upload, MeshCache::Release release);
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    // Brings the groups up to date with `items`, the frame's opaque draws of static renderers in any
    // order; true when they had to be built again.
    bool Update(std::span<const DrawItem* const> items);
    const std::vector<Group>& groups() const { return groups_; }
    std::size_t buildCount() const { return builds_; }
    void Clear();

    // The ranges that draw `group` when its members show at `detail` (one entry a member: 0 full, 1
    // coarse, 2 far, -1 hidden), nearest first; appended to `out`.
    static void Runs(const Group& group, std::span<const int> detail, std::vector<Run>& out);

private:
    // What a member was built from; compared every frame.
    struct Seen {
        const MeshRenderer* renderer = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        LitMaterial material;
        std::string key;
    };

    void Build(std::span<const DrawItem* const> items);
    void Release();

    MeshCache::Upload upload_;
    MeshCache::Release release_;
    std::vector<Group> groups_;
    std::vector<Seen> seen_;  // by renderer address
    std::vector<const DrawItem*> sorted_;
    std::size_t builds_ = 0;
};

}  // namespace platform
