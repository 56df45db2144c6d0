// The procedural description of a mesh as designers write it in scene files: a shape kind with its
// parameters, and models made of coloured, placed parts. Builds MeshData and a key that names
// identical descriptions alike (the mesh cache uploads each key once). No GL.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/content/ContentError.hpp"
#include "platform/render/mesh/MeshData.hpp"

namespace platform {

class FieldVisitor;

enum class ShapeKind {
    None,
    Box,
    Sphere,
    Cylinder,
    Cone,
    Torus,
    Disc,
    Ring,
    Capsule,
    Extrusion,
    Lathe,
    Wedge
};

// Where the shape's own up axis (+y: the axis of revolved shapes, the extrusion direction) points.
// Front turns it towards -z, so discs, rings and extruded outlines face a camera looking along +z,
// with outline x to the right and outline y up.
enum class ShapeFacing { Up, Front, Side };

struct MeshShape {
    ShapeKind shape = ShapeKind::Box;
    ShapeFacing facing = ShapeFacing::Up;
    glm::vec3 size{1.0f};      // box
    float bevel = 0.0f;        // box: radius of the rounded edges
    int bevelSteps = 4;        // box: steps around a quarter turn of the rounded edges
    float radius = 0.5f;       // sphere, cylinder, cone (base), torus (ring), disc, ring, wedge, capsule
    float innerRadius = 0.0f;  // ring, wedge: radius of the hole
    float topRadius = 0.0f;    // cone: 0 = pointed, more = frustum
    float height = 1.0f;       // cylinder, cone, capsule (caps included), extrusion depth
    float thickness = 0.1f;    // disc, ring, wedge; 0 = a flat two-sided sheet
    float tube = 0.15f;        // torus
    float startAngle = 0.0f;   // wedge, lathe: degrees from +x towards +z
    float sweep = 360.0f;      // wedge, lathe
    int segments = 32;         // steps around a full turn
    int stacks = 16;           // steps from pole to pole (sphere, capsule), around the tube (torus)
    std::vector<glm::vec2> profile;  // lathe: (radius, y) bottom to top; extrusion: closed outline (x, y)
    bool smooth = true;              // lathe, extrusion: round shading across gentle bends

    void Fields(FieldVisitor& v);
    MeshData Build() const;
    bool operator==(const MeshShape&) const = default;
    // Faults that would leave the shape empty; `prefix` goes before field names.
    void Validate(ContentErrors& out, const std::string& prefix) const;
};

// One piece of a model: a shape placed, turned (Euler degrees), scaled and coloured in its renderer.
struct MeshPart {
    MeshShape shape;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};
    // No references inside, so a copy of a part list copies the list whole.
    static constexpr bool kNoReferences = true;

    void Fields(FieldVisitor& v);
    glm::mat4 Matrix() const;
    bool operator==(const MeshPart&) const = default;
};

// The whole model: `main` in white (so the renderer's colour shows as is) plus every part in its colour.
MeshData BuildModel(const MeshShape& main, const std::vector<MeshPart>& parts);

// The same description with about two thirds of the steps around and along its curved shapes, at most
// 24 around a full turn and 12 along (never below six around, four along, never more than it had), and
// half the steps of a box's rounded edges, for draws too small on screen to show them; `times` over for
// smaller draws still.
MeshShape Coarser(const MeshShape& shape, int times = 1);
std::vector<MeshPart> Coarser(const std::vector<MeshPart>& parts, int times = 1);

// A compact byte string equal for equal descriptions, different otherwise.
std::string ModelKey(MeshShape& main, std::vector<MeshPart>& parts);

}  // namespace platform
