/*
 * Grows an indexed triangle list and keeps its winding in line with its normals. Builders add
 * vertices first and pass the returned indices on to the triangle calls, which do not check them.
 * Once all triangles are in, one orientation pass corrects their winding, so builders need not
 * track it. Finished meshes can then be merged into one under a transform.
 */
#include "platform/render/mesh/MeshData.hpp"

namespace platform {

std::uint32_t MeshData::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
    vertices.push_back({position, normal, glm::vec4(1.0f)});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshData::OrientToNormals() {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex& a = vertices[indices[i]];
        const MeshVertex& b = vertices[indices[i + 1]];
        const MeshVertex& c = vertices[indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The summed corner normals stand for the outward side. A triangle without area has a zero
        // cross product, so the test leaves it alone.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform, const glm::vec4& color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale, where the plain matrix
    // would tilt them. Scaling x by 2 turns (0.71, 0.71, 0) into about (0.45, 0.89, 0) after
    // normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const MeshVertex& v : other.vertices) {
        const glm::vec3 p = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        n = len > 0.0f ? n / len : v.normal;
        vertices.push_back({p, n, v.color * color});
    }
    // A mirror turns every triangle inside out unless two of its corners swap.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        // Indices of `other` count from its own first vertex: with 24 vertices already here, its
        // index 5 becomes 29.
        const std::uint32_t a = base + other.indices[i];
        const std::uint32_t b = base + other.indices[i + 1];
        const std::uint32_t c = base + other.indices[i + 2];
        if (mirrored)
            AddTriangle(a, c, b);
        else
            AddTriangle(a, b, c);
    }
}

}  // namespace platform
