// The closed primitives with exact normals: box (sharp or bevelled), sphere, capsule, torus.
#include "platform/render/mesh/MeshBuilders.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/render/mesh/MeshBuildSupport.hpp"

namespace platform {

namespace {

using meshbuild::DropDegenerate;
using meshbuild::RevolveBand;

// Grid coordinates along one face axis: the flat middle plus, with a bevel, `k` angle-even steps into
// each rounded band (the face covers the first 45 degrees of the round, its neighbour the rest).
std::vector<float> FaceCoordinates(float half, float bevel, int k) {
    if (bevel <= 0.0f) return {-half, half};
    std::vector<float> out;
    const float inner = half - bevel;
    // The tangent makes the steps even in angle once AddBoxFace projects them onto the round. With
    // half 1, bevel 0.25 and k 2 the result is -1, -0.854, -0.75, 0.75, 0.854, 1.
    for (int i = k; i >= 0; --i) out.push_back(-inner - bevel * std::tan(glm::quarter_pi<float>() * i / k));
    for (int i = 0; i <= k; ++i) out.push_back(inner + bevel * std::tan(glm::quarter_pi<float>() * i / k));
    return out;
}

// Lays a grid over one flat face and, with a bevel, pulls its border onto the rounded edges. Each
// face owns its vertices, so a sharp box keeps separate normals at its corners.
void AddBoxFace(MeshData& m, int axis, float sign, const glm::vec3& half, float bevel, int k) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const std::vector<float> us = FaceCoordinates(half[u], bevel, k);
    const std::vector<float> vs = FaceCoordinates(half[v], bevel, k);
    const glm::vec3 inner = half - glm::vec3(bevel);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (float cu : us)
        for (float cv : vs) {
            glm::vec3 p(0.0f);
            p[axis] = sign * half[axis];
            p[u] = cu;
            p[v] = cv;
            glm::vec3 n(0.0f);
            n[axis] = sign;
            if (bevel > 0.0f) {
                // `core` is the nearest point of the box shrunk by the bevel. In the flat middle
                // only `axis` differs, so the point stays put; with half 1 and bevel 0.25 the
                // corner (1, 1, 1) has core 0.75 and moves to about 0.894 on each axis.
                const glm::vec3 core = glm::clamp(p, -inner, inner);
                n = glm::normalize(p - core);
                p = core + n * bevel;
            }
            m.AddVertex(p, n);
        }
    const auto rowLen = static_cast<std::uint32_t>(vs.size());
    for (std::uint32_t i = 0; i + 1 < us.size(); ++i)
        for (std::uint32_t j = 0; j + 1 < rowLen; ++j) {
            const std::uint32_t a = base + i * rowLen + j;
            // u, v and axis are in cyclic order, so this winding faces +axis. Faces with sign -1
            // come out reversed and rely on OrientToNormals in MakeBox.
            m.AddQuad(a, a + rowLen, a + rowLen + 1, a + 1);
        }
}

// Points on an arc of a circle of `radius` centred at height `y`, from latitude `from` to `to` (radians),
// with the exact radial normals; points on the axis are put exactly on it.
void AddArc(std::vector<glm::vec2>& pts, std::vector<glm::vec2>& normals, float radius, float y, float from,
            float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / steps;
        glm::vec2 n(std::cos(a), std::sin(a));
        // In floats the cosine of half pi is not exactly 0. Without the snap a pole would become a
        // tiny ring, whose triangles DropDegenerate would not recognise as collapsed.
        if (std::abs(a) >= glm::half_pi<float>() - 1e-6f) n = {0.0f, a > 0 ? 1.0f : -1.0f};
        pts.push_back({radius * n.x, y + radius * n.y});
        normals.push_back(n);
    }
}

}  // namespace

MeshData MakeBox(const glm::vec3& size, float bevel, int bevelSegments) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // A bevel above the smallest half extent would make the inner box negative and turn the clamp
    // bounds in AddBoxFace around.
    bevel = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
    const int k = std::clamp(bevelSegments, 1, 16);
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) AddBoxFace(m, axis, sign, half, bevel, k);
    // When the bevel equals a half extent, the flat middle on that axis has zero width and its
    // quads collapse.
    DropDegenerate(m);
    m.OrientToNormals();
    return m;
}

MeshData MakeSphere(float radius, int segments, int stacks) {
    std::vector<glm::vec2> pts, normals;
    // Runs from the south to the north pole; two stacks are the least that put a ring between
    // them.
    AddArc(pts, normals, radius, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), std::max(stacks, 2));
    MeshData m;
    RevolveBand(m, pts, normals, segments, 0.0f, 360.0f);
    DropDegenerate(m);
    m.OrientToNormals();
    return m;
}

MeshData MakeCapsule(float radius, float height, int segments, int stacks) {
    // Half the length of the cylindrical part. Radius 0.5 and height 2 give 0.5, so the caps end
    // at y = -1 and 1; a height below two radii gives 0 and the result is a full sphere.
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    const int half = std::max(stacks / 2, 2);
    std::vector<glm::vec2> pts, normals;
    // The first arc ends and the second starts at the equator, both with horizontal normals. The
    // band that RevolveBand puts between these two rows is the straight side, so it needs no code
    // of its own.
    AddArc(pts, normals, radius, -straight, -glm::half_pi<float>(), 0.0f, half);
    AddArc(pts, normals, radius, straight, 0.0f, glm::half_pi<float>(), half);
    MeshData m;
    RevolveBand(m, pts, normals, segments, 0.0f, 360.0f);
    DropDegenerate(m);
    m.OrientToNormals();
    return m;
}

MeshData MakeTorus(float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    MeshData m;
    const auto columns = static_cast<std::uint32_t>(sides + 1);
    for (int i = 0; i <= segments; ++i) {
        // Wrapping i, and j below, gives the closing row and column exactly the positions of the
        // first ones, so no gap can open at the seams.
        const float u = glm::two_pi<float>() * static_cast<float>(i % segments) / segments;
        for (int j = 0; j <= sides; ++j) {
            const float v = glm::two_pi<float>() * static_cast<float>(j % sides) / sides;
            // The direction from the tube's centre line to the surface; it needs no normalising,
            // as it has unit length by construction.
            const glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            const glm::vec3 centre(radius * std::cos(u), 0.0f, radius * std::sin(u));
            m.AddVertex(centre + tube * n, n);
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            const std::uint32_t a = i * columns + j;
            m.AddQuad(a, a + 1, a + 1 + columns, a + columns);
        }
    m.OrientToNormals();
    return m;
}

}  // namespace platform
