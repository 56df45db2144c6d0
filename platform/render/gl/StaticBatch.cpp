/*
 * Merges the meshes of static draws into one mesh per material and detail, and works out which
 * index ranges of it to draw. Update sorts the frame's draws by renderer address and compares them
 * with what the last build recorded; any difference leads to a full Build. Build places each
 * model, sorts the placed members and appends them to every detail's mesh in that one order. Runs
 * relies on that order to join neighbouring members into single ranges.
 */
#include "platform/render/gl/StaticBatch.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "platform/render/MeshRenderer.hpp"

namespace platform {

namespace {

// The length of the longest transformed axis: scales of 1, 2 and 3 give 3, whatever the rotation.
// Multiplying a model's radius by it keeps the sphere large enough under uneven scaling.
float LargestScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

StaticBatch::StaticBatch(MeshCache::Upload upload, MeshCache::Release release)
    : upload_(std::move(upload)), release_(std::move(release)) {}

StaticBatch::~StaticBatch() {
    Release();
}

void StaticBatch::Clear() {
    Release();
    groups_.clear();
    seen_.clear();
}

void StaticBatch::Release() {
    for (Group& g : groups_)
        for (GpuMesh& mesh : g.mesh) {
            if (mesh.indexCount > 0) release_(mesh);
            // Resetting the mesh sets indexCount to 0, so a second Release doesn't free the same
            // names again.
            mesh = {};
        }
}

bool StaticBatch::Update(std::span<const DrawItem* const> items) {
    sorted_.assign(items.begin(), items.end());
    // Sorting by address makes the comparison independent of the order the draws arrive in.
    // std::less is used because it orders unrelated pointers consistently, which a plain < doesn't
    // promise.
    std::sort(sorted_.begin(), sorted_.end(), [](const DrawItem* a, const DrawItem* b) {
        return std::less<const MeshRenderer*>()(a->renderer, b->renderer);
    });
    bool same = sorted_.size() == seen_.size();
    for (std::size_t i = 0; same && i < sorted_.size(); ++i) {
        const DrawItem& d = *sorted_[i];
        const Seen& s = seen_[i];
        // The cheap fields are compared before the material and the key, and the loop stops at the
        // first difference.
        same = d.renderer == s.renderer && d.model == s.model && d.color == s.color &&
               LitMaterial::Of(*d.renderer) == s.material && d.renderer->ModelKey() == s.key;
    }
    if (same) return false;
    Build(sorted_);
    return true;
}

void StaticBatch::Build(std::span<const DrawItem* const> items) {
    Clear();
    ++builds_;
    // Each model description is built once at each detail, however many members show it.
    struct Model {
        MeshData data[kDetails];
        glm::vec3 center{0.0f};
        float radius = 0.0f;
    };
    std::unordered_map<std::string, Model> models;
    struct Placed {
        const DrawItem* item;
        const std::string* key;
        const Model* model;
        std::size_t group;
        glm::vec3 center;
    };
    std::vector<Placed> placed;
    for (const DrawItem* item : items) {
        MeshRenderer& r = *item->renderer;
        const LitMaterial material = LitMaterial::Of(r);
        // Recorded before the empty check below, so seen_ keeps one entry per item in sorted
        // order; otherwise a model without triangles would make the sizes differ and force a build
        // every frame.
        seen_.push_back({&r, item->model, item->color, material, r.ModelKey()});
        // Elements of an unordered_map stay in place when it grows, so the pointers to key and
        // model kept in placed remain good until models goes out of scope.
        auto [it, fresh] = models.try_emplace(r.ModelKey());
        Model& m = it->second;
        if (fresh) {
            for (int d = 0; d < kDetails; ++d) m.data[d] = r.BuildMesh(static_cast<MeshRenderer::Detail>(d));
            BoundingSphere(m.data[0], m.center, m.radius);
        }
        if (m.data[0].empty()) continue;
        auto g = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& x) { return x.material == material; });
        if (g == groups_.end()) g = groups_.insert(groups_.end(), Group{material, {}, {}});
        // The group is kept as an index because groups_ may still grow and move its elements.
        placed.push_back({item, &it->first, &m, static_cast<std::size_t>(g - groups_.begin()),
                          glm::vec3(item->model * glm::vec4(m.center, 1.0f))});
    }
    // Copies of one model change detail at the same distance, so they lie together; then along the track.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(*a.key, a.center.z, a.center.x, a.center.y) <
               std::tie(*b.key, b.center.z, b.center.x, b.center.y);
    });
    // One mesh for each group and detail, laid out group by group: with three details, group 2 at
    // detail 1 is element 7.
    std::vector<MeshData> merged(groups_.size() * kDetails);
    for (const Placed& p : placed) {
        Member member{p.center, p.model->radius * LargestScale(p.item->model), {}, {}};
        for (int d = 0; d < kDetails; ++d) {
            // A detail that came out empty draws as the full model does alone.
            const MeshData& data = p.model->data[d].empty() ? p.model->data[0] : p.model->data[d];
            MeshData& into = merged[p.group * kDetails + d];
            // Append only adds to the end, so the size before it is the member's first index and
            // the growth is its count.
            member.first[d] = static_cast<std::uint32_t>(into.indices.size());
            into.Append(data, p.item->model, p.item->color);
            member.count[d] = static_cast<std::uint32_t>(into.indices.size()) - member.first[d];
        }
        groups_[p.group].members.push_back(member);
    }
    for (std::size_t g = 0; g < groups_.size(); ++g)
        for (int d = 0; d < kDetails; ++d) groups_[g].mesh[d] = upload_(merged[g * kDetails + d]);
}

void StaticBatch::Runs(const Group& group, std::span<const int> detail, std::vector<Run>& out) {
    bool open = false;
    Run run;
    int hidden = 0;  // members passed over since the run's last one shown
    for (std::size_t i = 0; i < group.members.size() && i < detail.size(); ++i) {
        const int d = detail[i];
        if (d < 0 || d >= kDetails) {
            hidden += open ? 1 : 0;
            continue;
        }
        // Example: details 0, -1, -1, 0 give one run over all four members, the two hidden ones
        // included. A third -1 between them, or a shown member at another detail, ends the run and
        // starts a new one.
        const Member& m = group.members[i];
        // Members lie in the same order in every detail's mesh, so the ones passed over are inside.
        if (open && d == run.detail && hidden <= kMaxHiddenInRun) {
            // The count is measured from the run's start to this member's end, which takes in the
            // hidden members between: a run from index 30 and a member at 90 with 12 indices give
            // 72.
            run.count = m.first[d] + m.count[d] - run.first;
        } else {
            if (open) out.push_back(run);
            run = {d, m.first[d], m.count[d]};
            open = true;
        }
        hidden = 0;
    }
    // The last run has no successor to push it, so it is added here; with every member hidden,
    // nothing is.
    if (open) out.push_back(run);
}

}  // namespace platform
