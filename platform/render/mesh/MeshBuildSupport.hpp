// Shared steps of the procedural builders (revolving a band, creased outline normals, facing
// rotations). Internal to platform/render/mesh.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh/MeshData.hpp"

namespace platform::meshbuild {

// Bends sharper than this many degrees keep a hard edge even on smooth outlines.
inline constexpr float kCreaseDegrees = 40.0f;

struct EdgeNormals {
    glm::vec2 start{0.0f};
    glm::vec2 end{0.0f};
};

// Outward 2D normals at both ends of every edge i -> i+1 of a closed outline (counterclockwise when
// `sign` is 1, clockwise when -1). Where two edges meet within the crease angle and `smooth` holds (and
// neither edge is marked in `hard`), both share the averaged normal.
std::vector<EdgeNormals> OutlineNormals(std::span<const glm::vec2> outline, float sign, bool smooth,
                                        const std::vector<bool>& hard = {});

// Drops repeated neighbours (including last == first) from a closed outline.
std::vector<glm::vec2> WithoutRepeats(std::span<const glm::vec2> outline);

// Revolves a polyline of (radius, y) points with their own 2D (radial, y) normals about +y, over
// `sweep` degrees from `start`, into `mesh`. Full turns share the seam positions exactly.
void RevolveBand(MeshData& mesh, std::span<const glm::vec2> points, std::span<const glm::vec2> normals,
                 int segments, float start, float sweep);

// Steps used for `sweep` degrees when a full turn takes `segments`.
int StepsFor(int segments, float sweep);
bool IsFullTurn(float sweep);

// Removes triangles with two corners at one position (poles, points on the axis).
void DropDegenerate(MeshData& mesh);

}  // namespace platform::meshbuild
