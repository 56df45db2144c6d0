/*
 * Cuts a polygon into triangles by clipping ears. TriangulatePolygon builds a ring of indices
 * without consecutive equal points, turns it counterclockwise by the sign of SignedArea, then
 * removes one ear at a time until three corners remain or no ear is found. The closing fan emits
 * whatever is left, so a ring of n corners yields n - 2 triangles. The helpers rely on the
 * counterclockwise order.
 */
#include "platform/render/mesh/PolygonTriangulator.hpp"

#include <algorithm>

#include <glm/glm.hpp>

namespace platform {

namespace {

// Twice the signed area of abc, positive when c lies left of the line from a to b: (0,0), (1,0),
// (0,1) gives 1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InsideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Holds for a counterclockwise abc only; points on an edge count as inside.
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Corner `i` of the remaining ring is an ear: convex, and no other remaining corner lies inside it.
bool IsEar(std::span<const glm::vec2> pts, const std::vector<std::uint32_t>& ring, std::size_t i) {
    const std::size_t n = ring.size();
    const glm::vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
    if (Cross(a, b, c) <= 0.0f) return false;
    for (std::size_t k = 0; k < n; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        const glm::vec2 p = pts[ring[k]];
        // A point repeated elsewhere in the ring sits exactly on a corner, and the inclusive test
        // would otherwise reject the ear.
        if (p == a || p == b || p == c) continue;
        if (InsideTriangle(p, a, b, c)) return false;
    }
    return true;
}

}  // namespace

// Shoelace sum: the counterclockwise unit square adds 0 + 1 + 1 + 0 = 2, halved to 1. An empty
// span gives 0.
float SignedArea(std::span<const glm::vec2> polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

std::vector<std::uint32_t> TriangulatePolygon(std::span<const glm::vec2> polygon) {
    std::vector<std::uint32_t> out;
    std::vector<std::uint32_t> ring;
    for (std::uint32_t i = 0; i < polygon.size(); ++i)
        if (ring.empty() || polygon[ring.back()] != polygon[i]) ring.push_back(i);
    while (ring.size() > 1 && polygon[ring.front()] == polygon[ring.back()]) ring.pop_back();
    if (ring.size() < 3) return out;
    const float area = SignedArea(polygon);
    if (area == 0.0f) return out;
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());

    while (ring.size() > 3) {
        // ring.size() stands for "none found", since it is no valid corner.
        std::size_t ear = ring.size();
        for (std::size_t i = 0; i < ring.size() && ear == ring.size(); ++i)
            if (IsEar(polygon, ring, i)) ear = i;
        if (ear == ring.size()) break;  // no ear left: self-crossing input, finish with a fan below
        const std::size_t n = ring.size();
        out.insert(out.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return out;
}

}  // namespace platform
