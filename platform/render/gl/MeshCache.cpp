/*
 * Builds and uploads a mesh the first time its key is asked for, then answers from the stored
 * entry. Get stamps the entry with the current frame; EndFrame moves the frame on and drops
 * entries whose stamp lies too far back. The bounding sphere is taken from the built vertices
 * right after the upload.
 */
#include "platform/render/gl/MeshCache.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void BoundingSphere(const MeshData& data, glm::vec3& center, float& radius) {
    center = glm::vec3(0.0f);
    radius = 0.0f;
    if (data.vertices.empty()) return;
    glm::vec3 lo = data.vertices.front().position, hi = lo;
    for (const MeshVertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    center = (lo + hi) * 0.5f;
    // Squared distances are compared, so one square root is enough: vertices at x = 0 and x = 4
    // give center 2, farthest 4, radius 2.
    float farthest = 0.0f;
    for (const MeshVertex& v : data.vertices) {
        const glm::vec3 d = v.position - center;
        farthest = std::max(farthest, glm::dot(d, d));
    }
    radius = std::sqrt(farthest);
}

MeshCache::MeshCache(Upload upload, Release release)
    : upload_(std::move(upload)), release_(std::move(release)) {}

MeshCache::~MeshCache() {
    Clear();
}

const GpuMesh& MeshCache::Get(const std::string& key, const Build& build) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.data = build();
        // An empty build is stored too, with indexCount 0, so it isn't built again on each call
        // and never reaches release_.
        if (!e.data.empty()) {
            e.mesh = upload_(e.data);
            BoundingSphere(e.data, e.mesh.center, e.mesh.radius);
            ++uploads_;
        }
        it = entries_.emplace(key, std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.mesh;
}

const MeshData& MeshCache::Data(const std::string& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? none_ : it->second.data;
}

void MeshCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A mesh last used in frame 0 survives while frame_ is 300 and goes when it becomes 301.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.mesh.indexCount > 0) release_(it->second.mesh);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.mesh.indexCount > 0) release_(e.mesh);
    entries_.clear();
}

}  // namespace platform
