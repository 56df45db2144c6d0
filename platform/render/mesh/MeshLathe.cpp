// Revolved solids: lathe profiles and the shapes that are lathes of a simple outline (cylinder, cone,
// disc, ring, wedge), with flat caps and cut faces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/mesh/MeshBuildSupport.hpp"
#include "platform/render/mesh/MeshBuilders.hpp"
#include "platform/render/mesh/PolygonTriangulator.hpp"

namespace platform {

namespace {

using namespace meshbuild;

// The flat face where a partial sweep ends at `angle`, facing along `side` (+1 forwards, -1 backwards).
void AddCutFace(MeshData& m, std::span<const glm::vec2> outline, const std::vector<std::uint32_t>& triangles,
                float angle, float side) {
    const float a = glm::radians(angle);
    const glm::vec2 d(std::cos(a), std::sin(a));
    const glm::vec3 normal = side * glm::vec3(-d.y, 0.0f, d.x);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec2& p : outline) m.AddVertex({p.x * d.x, p.y, p.x * d.y}, normal);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        m.AddTriangle(base + triangles[i], base + triangles[i + 1], base + triangles[i + 2]);
}

// Revolves a closed outline in the (radius, y) half plane; edges lying on the axis make no surface.
MeshData RevolveOutline(std::span<const glm::vec2> rawOutline, int segments, float start, float sweep,
                        bool smooth) {
    MeshData m;
    std::vector<glm::vec2> outline = WithoutRepeats(rawOutline);
    const std::size_t n = outline.size();
    if (n < 2) return m;
    const float area = SignedArea(outline);
    const float sign = area < 0.0f ? -1.0f : 1.0f;
    std::vector<bool> onAxis(n);
    for (std::size_t i = 0; i < n; ++i) onAxis[i] = outline[i].x == 0.0f && outline[(i + 1) % n].x == 0.0f;
    const std::vector<EdgeNormals> normals = OutlineNormals(outline, sign, smooth, onAxis);
    for (std::size_t i = 0; i < n; ++i) {
        if (onAxis[i]) continue;
        const glm::vec2 pts[2] = {outline[i], outline[(i + 1) % n]};
        const glm::vec2 ns[2] = {normals[i].start, normals[i].end};
        RevolveBand(m, pts, ns, segments, start, sweep);
    }
    if (!IsFullTurn(sweep) && area != 0.0f) {
        const std::vector<std::uint32_t> triangles = TriangulatePolygon(outline);
        AddCutFace(m, outline, triangles, start, -1.0f);
        AddCutFace(m, outline, triangles, start + sweep, 1.0f);
    }
    DropDegenerate(m);
    m.OrientToNormals();
    return m;
}

float ClampSweep(float sweep) {
    return std::clamp(sweep, 0.01f, 360.0f);
}

}  // namespace

MeshData MakeLathe(std::span<const glm::vec2> profile, int segments, float startAngle, float sweep,
                   bool smooth) {
    std::vector<glm::vec2> outline;
    if (profile.empty()) return {};
    // Ends off the axis close with a flat cap: the outline runs back along the axis.
    if (profile.front().x != 0.0f) outline.push_back({0.0f, profile.front().y});
    for (const glm::vec2& p : profile) outline.push_back({std::max(p.x, 0.0f), p.y});
    if (profile.back().x != 0.0f) outline.push_back({0.0f, profile.back().y});
    return RevolveOutline(outline, segments, startAngle, ClampSweep(sweep), smooth);
}

MeshData MakeCone(float radius, float topRadius, float height, int segments) {
    const float h = height * 0.5f;
    const glm::vec2 outline[] = {{0.0f, -h}, {radius, -h}, {topRadius, h}, {0.0f, h}};
    return RevolveOutline(outline, segments, 0.0f, 360.0f, true);
}

MeshData MakeCylinder(float radius, float height, int segments) {
    return MakeCone(radius, radius, height, segments);
}

MeshData MakeWedge(float innerRadius, float radius, float thickness, float startAngle, float sweep,
                   int segments) {
    const float h = std::max(thickness, 0.0f) * 0.5f;
    const float inner = std::clamp(innerRadius, 0.0f, radius);
    const glm::vec2 outline[] = {{inner, -h}, {radius, -h}, {radius, h}, {inner, h}};
    return RevolveOutline(outline, segments, startAngle, ClampSweep(sweep), true);
}

MeshData MakeDisc(float radius, float thickness, int segments) {
    return MakeWedge(0.0f, radius, thickness, 0.0f, 360.0f, segments);
}

MeshData MakeRing(float innerRadius, float radius, float thickness, int segments) {
    return MakeWedge(innerRadius, radius, thickness, 0.0f, 360.0f, segments);
}

}  // namespace platform
