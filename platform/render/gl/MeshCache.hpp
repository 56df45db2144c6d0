// Uploaded meshes by description key, for the GL backend: a model is built and uploaded once however
// many renderers show it, and dropped after it has gone unused for a while; the built mesh stays beside
// the upload for draws merged on the CPU. The upload itself is injected, so the cache runs without GL in
// tests. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/mesh/MeshData.hpp"

namespace platform {

// GL names of one uploaded mesh; all zero for an empty mesh. The cache adds a sphere holding every
// vertex (model space), which the backend culls with.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// A sphere around every vertex of `data`: the middle of its box, out to the farthest vertex.
void BoundingSphere(const MeshData& data, glm::vec3& center, float& radius);

class MeshCache {
public:
    using Upload = std::function<GpuMesh(const MeshData&)>;
    using Release = std::function<void(const GpuMesh&)>;
    using Build = std::function<MeshData()>;

    // Meshes unused for this many frames are released.
    static constexpr std::int64_t kKeepFrames = 300;

    MeshCache(Upload upload, Release release);
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh for `key`, built and uploaded on first use. The reference stays valid until EndFrame.
    const GpuMesh& Get(const std::string& key, const Build& build);
    // The built mesh of a key Get has seen (empty for any other); valid while the upload is.
    const MeshData& Data(const std::string& key) const;
    // Advances the frame count and releases what has gone unused.
    void EndFrame();
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t uploadCount() const { return uploads_; }

private:
    struct Entry {
        GpuMesh mesh;
        MeshData data;
        std::int64_t lastUsed = 0;
    };
    Upload upload_;
    Release release_;
    std::unordered_map<std::string, Entry> entries_;
    MeshData none_;
    std::int64_t frame_ = 0;
    std::size_t uploads_ = 0;
};

}  // namespace platform
