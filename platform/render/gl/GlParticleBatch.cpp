/*
 * Keeps one vertex array with a vertex and an index buffer for its whole life, and refills both on
 * each non-empty Draw.
 */
#include "platform/render/gl/GlParticleBatch.hpp"

#include "platform/render/gl/GlApi.hpp"

#include "platform/render/gl/GlMesh.hpp"

namespace platform {

GlParticleBatch::GlParticleBatch() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // The attributes remember the buffer's name, not its storage, so this layout outlasts every
    // later glBufferData on vbo_.
    SetMeshVertexLayout();
    glBindVertexArray(0);
}

GlParticleBatch::~GlParticleBatch() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlParticleBatch::Draw(const MeshData& quads) {
    if (quads.empty()) return;
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array and must be set again; the element
    // buffer's came with vao_.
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
