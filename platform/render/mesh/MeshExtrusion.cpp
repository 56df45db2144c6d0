// Extruded outlines: side walls with creased normals and ear-clipped caps.
#include <vector>

#include "platform/render/mesh/MeshBuildSupport.hpp"
#include "platform/render/mesh/MeshBuilders.hpp"
#include "platform/render/mesh/PolygonTriangulator.hpp"

namespace platform {

namespace {

// Outline point i becomes vertex base + i, so one triangulation serves both caps. The caps do not
// share vertices with the walls, which keeps the rim sharp.
void AddCap(MeshData& m, std::span<const glm::vec2> outline, const std::vector<std::uint32_t>& triangles,
            float y, float facing) {
    const glm::vec3 normal(0.0f, facing, 0.0f);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec2& p : outline) m.AddVertex({p.x, y, p.y}, normal);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        m.AddTriangle(base + triangles[i], base + triangles[i + 1], base + triangles[i + 2]);
}

}  // namespace

MeshData MakeExtrusion(std::span<const glm::vec2> rawOutline, float height, bool smooth) {
    MeshData m;
    const std::vector<glm::vec2> outline = meshbuild::WithoutRepeats(rawOutline);
    const float area = SignedArea(outline);
    // Fewer than three distinct points, or an outline enclosing nothing, give an empty mesh.
    if (outline.size() < 3 || area == 0.0f) return m;
    const float h = std::max(height, 0.0f) * 0.5f;
    // A negative area means a clockwise outline; flipping the sign keeps the wall normals pointing
    // outward either way.
    const auto normals = meshbuild::OutlineNormals(outline, area < 0.0f ? -1.0f : 1.0f, smooth);
    const std::size_t n = outline.size();
    // At height 0 the walls would have no area, so just the two caps remain, back to back in one
    // plane.
    if (h > 0.0f) {
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
            const glm::vec2 na = normals[i].start, nb = normals[i].end;
            // Every edge has four vertices of its own, so neighbouring walls can differ in normal
            // at a hard corner; a square gets 16 here plus 8 in the caps.
            const std::uint32_t v0 = m.AddVertex({a.x, -h, a.y}, {na.x, 0.0f, na.y});
            const std::uint32_t v1 = m.AddVertex({b.x, -h, b.y}, {nb.x, 0.0f, nb.y});
            const std::uint32_t v2 = m.AddVertex({b.x, h, b.y}, {nb.x, 0.0f, nb.y});
            const std::uint32_t v3 = m.AddVertex({a.x, h, a.y}, {na.x, 0.0f, na.y});
            m.AddQuad(v0, v1, v2, v3);
        }
    }
    const std::vector<std::uint32_t> triangles = TriangulatePolygon(outline);
    AddCap(m, outline, triangles, h, 1.0f);
    AddCap(m, outline, triangles, -h, -1.0f);
    // Both caps were added with the same triangle order although they face opposite ways, so one
    // of them is turned here.
    m.OrientToNormals();
    return m;
}

}  // namespace platform
