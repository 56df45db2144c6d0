/*
 * Turns 2D outlines and polylines into revolved 3D bands for the mesh builders. An outline first
 * loses its repeated points, then gets two normals per edge, and its edges are swept into rows of
 * vertices joined by quads. Sweeping can leave collapsed triangles and inward winding, so callers
 * afterwards drop the former and call OrientToNormals for the latter. Nothing is kept between
 * calls except what is appended to the mesh.
 */
#include "platform/render/mesh/MeshBuildSupport.hpp"

#include <algorithm>
#include <cmath>

namespace platform::meshbuild {

// Each point is compared exactly with the last one kept, so A A B C A becomes A B C. If all points
// are equal, one survives.
std::vector<glm::vec2> WithoutRepeats(std::span<const glm::vec2> outline) {
    std::vector<glm::vec2> out;
    for (const glm::vec2& p : outline)
        if (out.empty() || out.back() != p) out.push_back(p);
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    return out;
}

std::vector<EdgeNormals> OutlineNormals(std::span<const glm::vec2> outline, float sign, bool smooth,
                                        const std::vector<bool>& hard) {
    const std::size_t n = outline.size();
    std::vector<glm::vec2> face(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 d = outline[(i + 1) % n] - outline[i];
        const float len = glm::length(d);
        // With `sign` 1 an edge along (1, 0) gets (0, -1). A zero-length edge gets a zero normal,
        // which fails the crease test below and so never reaches normalize.
        face[i] = len > 0.0f ? sign * glm::vec2(d.y, -d.x) / len : glm::vec2(0.0f);
    }
    std::vector<EdgeNormals> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = {face[i], face[i]};
    if (!smooth) return out;
    const float cosCrease = std::cos(glm::radians(kCreaseDegrees));
    auto isHard = [&hard](std::size_t i) { return i < hard.size() && hard[i]; };
    // Corner i joins edge i-1 (ending there) and edge i (starting there).
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t prev = (i + n - 1) % n;
        // The cosine of 40 degrees is about 0.766: the 30 degree bends of a regular 12-gon (0.866)
        // are averaged, the 60 degree bends of a hexagon (0.5) stay hard.
        if (isHard(prev) || isHard(i) || glm::dot(face[prev], face[i]) < cosCrease) continue;
        const glm::vec2 shared = glm::normalize(face[prev] + face[i]);
        out[prev].end = shared;
        out[i].start = shared;
    }
    return out;
}

bool IsFullTurn(float sweep) {
    return sweep >= 359.999f;
}

int StepsFor(int segments, float sweep) {
    segments = std::max(segments, 3);
    if (IsFullTurn(sweep)) return segments;
    // Rounds up so that no step is wider than in a full turn: 32 segments over 100 degrees give
    // 8.9, hence 9.
    return std::max(1, static_cast<int>(std::ceil(segments * std::abs(sweep) / 360.0f)));
}

void RevolveBand(MeshData& mesh, std::span<const glm::vec2> points, std::span<const glm::vec2> normals,
                 int segments, float start, float sweep) {
    const bool full = IsFullTurn(sweep);
    const int steps = StepsFor(segments, sweep);
    std::vector<glm::vec2> dirs(steps + 1);
    for (int j = 0; j <= steps; ++j) {
        // The last column of a full turn reuses angle index 0, because cos and sin of start + 360
        // could differ in the last bits and open the seam.
        const int k = full ? j % steps : j;
        const float a = glm::radians(start + (full ? 360.0f : sweep) * static_cast<float>(k) / steps);
        dirs[j] = {std::cos(a), std::sin(a)};
    }
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto columns = static_cast<std::uint32_t>(steps + 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        for (const glm::vec2& d : dirs)
            mesh.AddVertex({points[i].x * d.x, points[i].y, points[i].x * d.y},
                           {normals[i].x * d.x, normals[i].y, normals[i].x * d.y});
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].x == 0.0f && points[i + 1].x == 0.0f) continue;  // on the axis: no surface
        for (std::uint32_t j = 0; j < columns - 1; ++j) {
            // Row i holds point i at every angle. For a counterclockwise outline these quads face
            // inward until OrientToNormals flips them.
            const std::uint32_t a = base + i * columns + j, b = a + 1;
            mesh.AddQuad(a, b, b + columns, a + columns);
        }
    }
}

void DropDegenerate(MeshData& mesh) {
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
        // Compares positions, not indices, since a pole has a separate vertex per column. The
        // vertices themselves stay, so other indices remain valid.
        if (a == b || b == c || a == c) continue;
        kept.insert(kept.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                    mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    mesh.indices = std::move(kept);
}

}  // namespace platform::meshbuild
