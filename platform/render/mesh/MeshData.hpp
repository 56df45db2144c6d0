// Triangle meshes on the CPU: positions, normals, colours and indices, as the procedural builders make
// them and the GL upload takes them. Triangles wind so that cross(b - a, c - a) points along the outward
// normal. No GL here, so everything can be tested headless.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    bool empty() const { return indices.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Turns each triangle whose winding disagrees with its vertex normals; degenerate ones stay.
    void OrientToNormals();
    // Appends `other` moved by `transform` (normals follow; mirrored transforms keep the winding right),
    // every vertex colour multiplied by `color`.
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f),
                const glm::vec4& color = glm::vec4(1.0f));
};

}  // namespace platform
