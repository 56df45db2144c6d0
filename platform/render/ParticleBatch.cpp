/*
 * Turns particles into camera-facing quads and streams them to GL. AppendParticleQuads only adds
 * to the mesh data it is given, so several emitters can share one buffer, which ParticleBatch then
 * uploads and draws in a single call.
 */
#include "platform/render/ParticleBatch.hpp"

#include <cmath>

#include <epoxy/gl.h>

#include "platform/render/GlMesh.hpp"

namespace platform {

void AppendParticleQuads(std::span<const Particle> particles, const glm::vec3& right, const glm::vec3& up,
                         MeshData& out) {
    // With right = +x and up = +y this gives -z, against a view direction of +z.
    const glm::vec3 facing = glm::normalize(glm::cross(up, right));  // back towards the camera
    for (const Particle& p : particles) {
        const float a = glm::radians(p.angle);
        const float half = p.size * 0.5f;
        // The camera's axes turned by the angle and scaled to half the size: at 90 degrees r
        // points along `up` and u along -right.
        const glm::vec3 r = (std::cos(a) * right + std::sin(a) * up) * half;
        const glm::vec3 u = (-std::sin(a) * right + std::cos(a) * up) * half;
        // Indices count from the vertices already in `out`, so quads appended earlier stay intact.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        // Wound so that the outward side (cross of the first two edges) faces the camera.
        for (const glm::vec3& corner : {-r - u, -r + u, r + u, r - u})
            out.vertices.push_back({p.position + corner, facing, p.color});
        out.AddQuad(base, base + 1, base + 2, base + 3);
    }
}

ParticleBatch::ParticleBatch() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    SetMeshVertexLayout();
    glBindVertexArray(0);
}

ParticleBatch::~ParticleBatch() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void ParticleBatch::Draw(const MeshData& quads) {
    if (quads.empty()) return;
    glBindVertexArray(vao_);
    // The vertex array remembers its element buffer but not the array buffer binding, so only vbo_
    // must be bound again before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphaning each frame lets the driver hand out fresh storage instead of waiting on the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.vertices.size() * sizeof(MeshVertex)),
                 quads.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(quads.indices.size() * sizeof(std::uint32_t)), quads.indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.indices.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace platform
