// Particles as camera-facing quads on the CPU: one MeshData for all emitters of a frame, ready for a
// backend to stream. No GL here, so the quad building is tested headless.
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

}  // namespace platform
