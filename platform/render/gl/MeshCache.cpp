#include "platform/render/gl/MeshCache.hpp"

namespace platform {

MeshCache::MeshCache(Upload upload, Release release)
    : upload_(std::move(upload)), release_(std::move(release)) {}

MeshCache::~MeshCache() {
    Clear();
}

const GpuMesh& MeshCache::Get(const std::string& key, const Build& build) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        const MeshData data = build();
        Entry e;
        if (!data.empty()) {
            e.mesh = upload_(data);
            ++uploads_;
        }
        it = entries_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.mesh;
}

void MeshCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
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
