// Ear clipping for simple 2D polygons (either winding, concave allowed), used for extrusion caps and the
// cut faces of sliced lathes. Hand-written: no packaged library does this for us.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

// Signed area: positive when the points run counterclockwise.
float SignedArea(std::span<const glm::vec2> polygon);

// Triangles as index triples into `polygon`, counterclockwise for a simple polygon. One that is degenerate or
// crosses itself still gets a full covering (the rest falls back to a fan), never an endless loop.
std::vector<std::uint32_t> TriangulatePolygon(std::span<const glm::vec2> polygon);

}  // namespace platform
