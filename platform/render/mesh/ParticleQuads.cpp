#include "platform/render/mesh/ParticleQuads.hpp"

#include <cmath>

namespace platform {

void AppendParticleQuads(std::span<const Particle> particles, const glm::vec3& right, const glm::vec3& up,
                         MeshData& out) {
    const glm::vec3 facing = glm::normalize(glm::cross(up, right));  // back towards the camera
    for (const Particle& p : particles) {
        const float a = glm::radians(p.angle);
        const float half = p.size * 0.5f;
        const glm::vec3 r = (std::cos(a) * right + std::sin(a) * up) * half;
        const glm::vec3 u = (-std::sin(a) * right + std::cos(a) * up) * half;
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        // Wound so that the outward side (cross of the first two edges) faces the camera.
        for (const glm::vec3& corner : {-r - u, -r + u, r + u, r - u})
            out.vertices.push_back({p.position + corner, facing, p.color});
        out.AddQuad(base, base + 1, base + 2, base + 3);
    }
}

}  // namespace platform
