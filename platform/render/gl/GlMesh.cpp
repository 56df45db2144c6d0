/*
 * Copies a mesh's vertices and indices into static GL buffers recorded in one vertex array, then
 * draws it whole or by index range. UploadMesh has to come first, since the draws and ReleaseMesh
 * work only from the names and index count in the GpuMesh it returns. Both draws leave that mesh's
 * vertex array bound.
 */
#include "platform/render/gl/GlMesh.hpp"

#include <cstddef>

#include "platform/render/gl/GlApi.hpp"

namespace platform {

void SetMeshVertexLayout() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
}

GpuMesh UploadMesh(const MeshData& data) {
    GpuMesh m;
    if (data.empty()) return m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    // The element buffer binding is stored in the bound vertex array, so the draws need to bind
    // only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    SetMeshVertexLayout();
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data.indices.size());
    return m;
}

// The names in `m` keep their values after deletion, so the caller must not draw or release it
// again.
void ReleaseMesh(const GpuMesh& m) {
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
}

void DrawMesh(const GpuMesh& m) {
    if (m.indexCount <= 0) return;
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

void DrawMeshRange(const GpuMesh& m, std::uint32_t first, std::uint32_t count) {
    if (count == 0 || m.indexCount <= 0) return;
    glBindVertexArray(m.vao);
    // With an element buffer bound, the last argument is a byte offset: first = 6 starts at byte
    // 24. The caller keeps first + count within the mesh's indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
}

}  // namespace platform
