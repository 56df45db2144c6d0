// Particles drawn as camera-facing quads, all emitters of a frame in one streamed buffer. The quad
// building is plain code (tested headless); the batch object needs a current GL 3.3 context.
#pragma once

#include <span>

#include <glm/glm.hpp>

#include "platform/fx/Particle.hpp"
#include "platform/render/mesh/MeshData.hpp"

namespace platform {

// One quad per particle: `size` across, centred on it, turned by its angle about the view axis.
// `right` and `up` are the camera's unit axes in world space.
void AppendParticleQuads(std::span<const Particle> particles, const glm::vec3& right, const glm::vec3& up,
                         MeshData& out);

class ParticleBatch {
public:
    ParticleBatch();
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    // Uploads `quads` into the streamed buffers and draws them with the bound program.
    void Draw(const MeshData& quads);

private:
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace platform
