// Measurements of CPU meshes for the render tests: enclosed volume, open edges, areas by facing.
#pragma once

#include <cmath>
#include <map>
#include <tuple>

#include <glm/glm.hpp>

#include "platform/render/mesh/MeshData.hpp"

namespace render_test {

// Signed volume by the divergence theorem: positive when every triangle winds outward.
inline double SignedVolume(const platform::MeshData& m) {
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
            c(m.vertices[m.indices[i + 2]].position);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Directed edges (by position, rounded to 1e-4) that have no partner running the other way. Zero for
// a closed surface whose triangles all wind the same way round.
inline int OpenEdges(const platform::MeshData& m) {
    using Key = std::tuple<long, long, long, long, long, long>;
    auto q = [](float f) { return std::lround(static_cast<double>(f) * 1e4); };
    std::map<Key, int> edges;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 a = m.vertices[m.indices[i + k]].position;
            const glm::vec3 b = m.vertices[m.indices[i + (k + 1) % 3]].position;
            ++edges[{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)}];
            --edges[{q(b.x), q(b.y), q(b.z), q(a.x), q(a.y), q(a.z)}];
        }
    int open = 0;
    for (const auto& [key, count] : edges) open += std::abs(count);
    return open / 2;
}

// Total area of the triangles whose face normal lies within a few degrees of `dir`.
inline double AreaFacing(const platform::MeshData& m, const glm::vec3& dir) {
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                        c = m.vertices[m.indices[i + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len > 0.0f && glm::dot(n / len, dir) > 0.999f) area += 0.5 * len;
    }
    return area;
}

// The largest angle (degrees) between a triangle's winding normal and its corners' normals.
inline float WorstNormalDisagreement(const platform::MeshData& m) {
    float worst = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        for (const auto* v : {&a, &b, &c})
            worst =
                std::max(worst, glm::degrees(std::acos(std::clamp(glm::dot(face, v->normal), -1.0f, 1.0f))));
    }
    return worst;
}

}  // namespace render_test
