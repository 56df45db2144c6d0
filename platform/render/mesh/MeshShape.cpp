/*
 * Turns a shape description into triangles, checks it for faults, thins it out for small draws and
 * writes its cache key. Building goes through one switch that picks a mesh builder by kind, then
 * turns the result by its facing; a model is the main shape with the built parts appended after
 * it. The key reuses the field visitors, so what they visit, and in which order, decides which
 * descriptions share a mesh. Building and thinning both read step counts through the same clamps,
 * so thinning starts from what was really built.
 */
#include "platform/render/mesh/MeshShape.hpp"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/mesh/MeshBuilders.hpp"
#include "platform/render/mesh/PolygonTriangulator.hpp"

namespace platform {

namespace {

constexpr int kMaxSegments = 256;
constexpr int kMaxStacks = 128;
constexpr int kMaxBevelSteps = 16;

// Writes every visited value as raw bytes; names are left out since the field order is fixed by code.
class KeyWriter final : public FieldVisitor {
public:
    explicit KeyWriter(std::string& out) : out_(out) {}
    void Field(std::string_view, bool& v) override { Put(v); }
    void Field(std::string_view, int& v) override { Put(v); }
    void Field(std::string_view, float& v) override { Put(v); }
    // The length goes in first so neighbouring strings cannot run together: "ab" then "c" would
    // otherwise give the same bytes as "a" then "bc".
    void Field(std::string_view, std::string& v) override {
        Put(v.size());
        out_ += v;
    }
    void Field(std::string_view, glm::vec2& v) override { Put(v); }
    void Field(std::string_view, glm::vec3& v) override { Put(v); }
    void Field(std::string_view, glm::vec4& v) override { Put(v); }
    // References add nothing to the key, so descriptions that differ only in one would share it;
    // parts declare that they hold none.
    void Field(std::string_view, RefField) override {}
    void Enum(std::string_view, int& v, std::span<const std::string_view>) override { Put(v); }
    // The count comes before the elements, so a longer list cannot be mistaken for a shorter one
    // followed by other fields. The resize callback stays unused, since writing a key only reads.
    void List(std::string_view, std::size_t size, const std::function<void(std::size_t)>&,
              const std::function<void(FieldVisitor&, std::size_t)>& element) override {
        Put(size);
        for (std::size_t i = 0; i < size; ++i) element(*this, i);
    }
    void Record(std::string_view, const std::function<void(FieldVisitor&)>& fields) override {
        fields(*this);
    }

private:
    // Copies the value's own bytes, so T must be trivially copyable. Byte order and the width of
    // std::size_t show in the result, which makes the key fit for use within a running program
    // rather than for exchange between platforms.
    template <class T>
    void Put(const T& v) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    std::string& out_;
};

// Turning -90 degrees about x takes +y to -z (Front); the same turn about z takes +y to +x (Side).
// Up needs no turn and gets the identity.
glm::mat4 FacingMatrix(ShapeFacing facing) {
    switch (facing) {
        case ShapeFacing::Front:
            return glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0));
        case ShapeFacing::Side:
            return glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(0, 0, 1));
        case ShapeFacing::Up:
            break;
    }
    return glm::mat4(1.0f);
}

// The step counts a shape is built with, whatever a scene file asks for.
int BuiltSegments(const MeshShape& s) {
    // Three steps are the fewest that enclose an area: 0 or a negative count becomes 3, and 1000
    // becomes 256.
    return std::clamp(s.segments, 3, kMaxSegments);
}
int BuiltStacks(const MeshShape& s) {
    return std::clamp(s.stacks, 2, kMaxStacks);
}
int BuiltBevelSteps(const MeshShape& s) {
    return std::clamp(s.bevelSteps, 1, kMaxBevelSteps);
}

MeshData BuildKind(const MeshShape& s) {
    const int seg = BuiltSegments(s);
    const int stacks = BuiltStacks(s);
    switch (s.shape) {
        case ShapeKind::None:
            return {};
        case ShapeKind::Box:
            return MakeBox(s.size, s.bevel, BuiltBevelSteps(s));
        case ShapeKind::Sphere:
            return MakeSphere(s.radius, seg, stacks);
        case ShapeKind::Cylinder:
            return MakeCylinder(s.radius, s.height, seg);
        case ShapeKind::Cone:
            return MakeCone(s.radius, s.topRadius, s.height, seg);
        case ShapeKind::Torus:
            return MakeTorus(s.radius, s.tube, seg, stacks);
        // A disc is a wedge with no hole, so innerRadius is ignored here, while startAngle and
        // sweep still cut it.
        case ShapeKind::Disc:
            return MakeWedge(0.0f, s.radius, s.thickness, s.startAngle, s.sweep, seg);
        case ShapeKind::Ring:
        case ShapeKind::Wedge:
            return MakeWedge(s.innerRadius, s.radius, s.thickness, s.startAngle, s.sweep, seg);
        case ShapeKind::Capsule:
            return MakeCapsule(s.radius, s.height, seg, stacks);
        case ShapeKind::Extrusion:
            return MakeExtrusion(s.profile, s.height, s.smooth);
        case ShapeKind::Lathe:
            return MakeLathe(s.profile, seg, s.startAngle, s.sweep, s.smooth);
    }
    // Reached only when the stored value matches no ShapeKind; the result is then an empty mesh,
    // as for None.
    return {};
}

}  // namespace

// Each parameter that affects the mesh has to be visited here: one left out would let two
// different shapes get the same key. The names follow the order of the enum's values, so a new
// kind goes in the same place in both.
void MeshShape::Fields(FieldVisitor& v) {
    v.Enum("shape", shape,
           {"None", "Box", "Sphere", "Cylinder", "Cone", "Torus", "Disc", "Ring", "Capsule", "Extrusion",
            "Lathe", "Wedge"});
    v.Enum("facing", facing, {"Up", "Front", "Side"});
    v("size", size);
    v("bevel", bevel);
    v("bevelSteps", bevelSteps);
    v("radius", radius);
    v("innerRadius", innerRadius);
    v("topRadius", topRadius);
    v("height", height);
    v("thickness", thickness);
    v("tube", tube);
    v("startAngle", startAngle);
    v("sweep", sweep);
    v("segments", segments);
    v("stacks", stacks);
    v("profile", profile);
    v("smooth", smooth);
}

MeshData MeshShape::Build() const {
    MeshData built = BuildKind(*this);
    if (facing == ShapeFacing::Up) return built;
    MeshData turned;
    // Appending through the matrix into an empty mesh does the turning; Up skips this second copy.
    turned.Append(built, FacingMatrix(facing));
    return turned;
}

void MeshShape::Validate(ContentErrors& out, const std::string& prefix) const {
    auto fault = [&](const char* field, const char* message) {
        ContentError e;
        e.field = prefix + field;
        e.message = message;
        out.push_back(std::move(e));
    };
    // The size test comes first, so the area is only computed for three or more points. Points on
    // one line, such as (0,0), (1,0), (2,0), have area 0 and are reported.
    if (shape == ShapeKind::Extrusion && (profile.size() < 3 || SignedArea(profile) == 0.0f))
        fault("profile", "an extrusion needs an outline of at least 3 points that encloses an area");
    if (shape == ShapeKind::Lathe && profile.size() < 2)
        fault("profile", "a lathe needs a profile of at least 2 (radius, y) points");
    // Holds for every kind, even one that ignores the profile; 1024 points pass and 1025 do not.
    if (profile.size() > 1024) fault("profile", "more than 1024 points");
}

void MeshPart::Fields(FieldVisitor& v) {
    // The shape's fields are visited directly, not as a nested record, so they sit beside
    // position, rotation and the rest.
    shape.Fields(v);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("color", color);
}

// Applied to a point, the scale comes first, then the turn, then the move: with scale 2, no turn
// and position (0,3,0), the point (1,0,0) lands on (2,3,0).
glm::mat4 MeshPart::Matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(Transform::EulerToQuat(rotation));
    return glm::scale(m, scale);
}

MeshData BuildModel(const MeshShape& main, const std::vector<MeshPart>& parts) {
    MeshData model = main.Build();
    // Parts are placed in the model's space; the facing of the main shape turns only the main
    // shape.
    for (const MeshPart& part : parts) model.Append(part.shape.Build(), part.Matrix(), part.color);
    return model;
}

namespace {

// Two thirds of `count` steps, within [floor, cap], never more than it had.
int FewerSteps(int count, int floor, int cap) {
    // With floor 6 and cap 24, 32 gives 21, 48 gives 24 (32 capped) and 7 gives 6 (4 raised); 5
    // stays 5, because the outer min keeps the floor from adding steps.
    return std::min(count, std::max(floor, std::min(count * 2 / 3, cap)));
}

MeshShape CoarserOnce(const MeshShape& shape) {
    MeshShape out = shape;
    switch (shape.shape) {
        case ShapeKind::Sphere:
        case ShapeKind::Torus:
        case ShapeKind::Capsule:
            // Starts from the built count, not the requested one: 1000 stacks count as 128, which
            // gives 85 and is then capped to 12. These kinds also have steps around, hence the
            // fall through to segments.
            out.stacks = FewerSteps(BuiltStacks(shape), 4, 12);
            [[fallthrough]];
        case ShapeKind::Cylinder:
        case ShapeKind::Cone:
        case ShapeKind::Lathe:
        case ShapeKind::Disc:
        case ShapeKind::Ring:
        case ShapeKind::Wedge:
            out.segments = FewerSteps(BuiltSegments(shape), 6, 24);
            break;
        case ShapeKind::Box:
            // Goes 4, 2, 1 and stays there. A box without bevel is left unchanged, so it keeps its
            // key and shares the mesh already built.
            if (shape.bevel > 0.0f) out.bevelSteps = std::max(1, BuiltBevelSteps(shape) / 2);
            break;
        default:  // extrusions keep their outline
            break;
    }
    return out;
}

}  // namespace

MeshShape Coarser(const MeshShape& shape, int times) {
    MeshShape out = shape;
    // Each round works on the last result: 32 segments become 21, 14, 9 and then stay at 6. Zero
    // times returns a plain copy.
    for (int i = 0; i < times; ++i) out = CoarserOnce(out);
    return out;
}

std::vector<MeshPart> Coarser(const std::vector<MeshPart>& parts, int times) {
    std::vector<MeshPart> out = parts;
    for (MeshPart& p : out) p.shape = Coarser(p.shape, times);
    return out;
}

// The arguments are non-const only because Fields takes references that other visitors may write
// to; KeyWriter changes nothing.
std::string ModelKey(MeshShape& main, std::vector<MeshPart>& parts) {
    std::string key;
    key.reserve(128 + parts.size() * 128);
    KeyWriter writer(key);
    main.Fields(writer);
    writer("parts", parts);
    return key;
}

}  // namespace platform
