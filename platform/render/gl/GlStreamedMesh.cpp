/*
 * Holds one vertex array and buffer pair through which any number of meshes can be drawn in turn,
 * each upload replacing the one before.
 */
#include "platform/render/gl/GlStreamedMesh.hpp"

#include "platform/render/gl/GlApi.hpp"
#include "platform/render/gl/GlMesh.hpp"

namespace platform {

GlStreamedMesh::GlStreamedMesh() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // Needs vbo_ bound, since each attribute records the array buffer of that moment; the record
    // stays good when Draw replaces the storage.
    SetMeshVertexLayout();
    glBindVertexArray(0);
}

GlStreamedMesh::~GlStreamedMesh() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlStreamedMesh::Draw(const MeshData& mesh) {
    if (mesh.empty()) return;
    glBindVertexArray(vao_);
    // Only the array buffer is bound again: the vertex array already carries ebo_, which the index
    // upload below then fills.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Orphaning at each upload lets the driver hand out fresh storage instead of waiting on the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace platform
