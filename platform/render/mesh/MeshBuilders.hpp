// Procedural meshes: the primitives every model of the game is built from. Pure code (no GL): each
// builder returns a MeshData centred on the origin with outward normals and matching winding.
// Revolved shapes turn about +y; angles are degrees measured from +x towards +z.
#pragma once

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh/MeshData.hpp"

namespace platform {

// `bevel` rounds every edge with that radius (0: sharp), in `bevelSegments` steps per quarter turn.
MeshData MakeBox(const glm::vec3& size, float bevel = 0.0f, int bevelSegments = 4);
MeshData MakeSphere(float radius, int segments, int stacks);
MeshData MakeCylinder(float radius, float height, int segments);
// A cone, or a frustum when `topRadius` > 0.
MeshData MakeCone(float radius, float topRadius, float height, int segments);
// A ring of radius `radius` around +y with a tube of radius `tube`.
MeshData MakeTorus(float radius, float tube, int segments, int sides);
// Disc, ring and wedge are one solid: the part of an annulus between `innerRadius` and `radius`,
// `thickness` tall, over `sweep` degrees from `startAngle`. Thickness 0 gives a flat two-sided sheet.
MeshData MakeDisc(float radius, float thickness, int segments);
MeshData MakeRing(float innerRadius, float radius, float thickness, int segments);
MeshData MakeWedge(float innerRadius, float radius, float thickness, float startAngle, float sweep,
                   int segments);
// `height` is the whole length, caps included.
MeshData MakeCapsule(float radius, float height, int segments, int stacks);
// A closed outline in the (x, z) plane, extruded `height` along y. With `smooth`, gentle bends of the
// outline shade round and sharp corners stay sharp; without it every side is flat.
MeshData MakeExtrusion(std::span<const glm::vec2> outline, float height, bool smooth);
// Revolves a profile of (radius, y) points about +y. Open ends off the axis are closed with flat caps;
// a sweep under 360 degrees is closed with flat cut faces.
MeshData MakeLathe(std::span<const glm::vec2> profile, int segments, float startAngle, float sweep,
                   bool smooth);

}  // namespace platform
