// Every procedural shape is a closed solid wound outward, of the size its parameters say (volume
// against the exact formula), with normals that agree with the winding; flat shapes have both sides;
// facing, angles, parts and mirrors put things where they belong.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/mesh/MeshBuilders.hpp"
#include "platform/render/mesh/MeshShape.hpp"
#include "tests/platform/render/mesh/MeshTestSupport.hpp"

namespace {

using namespace platform;
using render_test::AreaFacing;
using render_test::OpenEdges;
using render_test::SignedVolume;
using render_test::WorstNormalDisagreement;

// Solids lists builder calls with their exact volumes, and one parameterized test builds each mesh
// and measures it with the render_test helpers. The remaining tests cover what a volume cannot
// show: areas by direction, where vertices end up, part colours and the handling of bad input.
// Expected numbers come from formulas worked out here, not from the builders, so an error in a
// builder cannot hide in its own expectation.
constexpr double kPi = std::numbers::pi;

// Outline with 2 * points corners, counterclockwise from the top, alternating between the outer
// and inner radius. Five points give ten corners 36 degrees apart.
std::vector<glm::vec2> Star(int points, float outer, float inner) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = static_cast<float>(kPi) * (0.5f + static_cast<float>(i) / points);
        const float r = i % 2 ? inner : outer;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// The mesh is held as a function, so it is built inside the test that checks it and not while the
// table is put together.
struct SolidCase {
    std::string name;
    std::function<MeshData()> build;
    double volume;     // exact volume of the ideal shape
    double tolerance;  // relative; tessellation only ever loses a little
    // Largest angle between a corner's normal and its triangle where the surface is smooth and curved.
    float normalSlack;
};

// Adds up an inner box shrunk by b on every side, a slab of thickness b on each of its faces, the
// quarter cylinders along the edges (four per axis make one whole cylinder) and the corner pieces,
// which make one sphere. For {1, 2, 3} and 0.25 the inner box is {0.5, 1.5, 2.5} and the total
// about 5.70, against 6 with sharp edges.
double RoundedBoxVolume(glm::dvec3 s, double b) {
    const glm::dvec3 i = s - 2.0 * b;
    return i.x * i.y * i.z + 2.0 * b * (i.x * i.y + i.y * i.z + i.x * i.z) + kPi * b * b * (i.x + i.y + i.z) +
           4.0 / 3.0 * kPi * b * b * b;
}

// The profiles are static because the lambdas use them without capturing and run after this
// function has returned.
std::vector<SolidCase> Solids() {
    // The vase: a lathe profile from a point on the axis up to another, volume by Pappus over a polyline.
    static const std::vector<glm::vec2> cup = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}};
    // Neither end touches the axis, yet a full cylinder's volume is expected, so the builder has
    // to close both ends.
    static const std::vector<glm::vec2> open = {{0.5f, 0.0f}, {0.5f, 2.0f}};
    // The cup's points in reverse order: the same positive volume is expected, so the direction of
    // a profile must not turn the solid inside out.
    static const std::vector<glm::vec2> topDown = {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}};
    static const std::vector<glm::vec2> star = Star(5, 1.0f, 0.4f);
    // Each triangle has sides 1.0 and 0.4 with 36 degrees between them, so half their product
    // times the sine; ten of them come to about 1.176.
    const double starArea = 5.0 * 1.0 * 0.4 * std::sin(kPi / 5.0);  // ten triangles from the centre
    return {
        {"box",
         [] {
             return MakeBox({1.0f, 2.0f, 3.0f});
         },
         6.0, 1e-5, 0.1f},
        {"bevelled box",
         [] {
             return MakeBox({1.0f, 2.0f, 3.0f}, 0.25f, 8);
         },
         RoundedBoxVolume({1, 2, 3}, 0.25), 0.01, 15.0f},
        {"sphere", [] { return MakeSphere(1.0f, 64, 32); }, 4.0 / 3.0 * kPi, 0.015, 8.0f},
        {"cylinder", [] { return MakeCylinder(0.5f, 2.0f, 64); }, kPi * 0.25 * 2.0, 0.005, 4.0f},
        {"cone", [] { return MakeCone(1.0f, 0.0f, 3.0f, 64); }, kPi * 3.0 / 3.0, 0.005, 6.0f},
        {"frustum", [] { return MakeCone(1.0f, 0.5f, 1.0f, 64); }, kPi / 3.0 * (1.0 + 0.5 + 0.25), 0.005,
         4.0f},
        {"torus", [] { return MakeTorus(1.0f, 0.25f, 64, 32); }, 2.0 * kPi * kPi * 1.0 * 0.0625, 0.01, 8.0f},
        {"disc", [] { return MakeDisc(1.0f, 0.2f, 64); }, kPi * 0.2, 0.005, 4.0f},
        {"ring", [] { return MakeRing(0.5f, 1.0f, 0.2f, 64); }, kPi * 0.75 * 0.2, 0.005, 4.0f},
        {"wedge", [] { return MakeWedge(0.0f, 1.0f, 0.5f, 30.0f, 60.0f, 64); }, kPi / 6.0 * 0.5, 0.005, 4.0f},
        {"ring sector", [] { return MakeWedge(0.5f, 1.0f, 0.2f, -45.0f, 135.0f, 64); },
         kPi * 0.75 * 0.2 * 135.0 / 360.0, 0.005, 4.0f},
        {"capsule", [] { return MakeCapsule(0.5f, 3.0f, 64, 32); },
         kPi * 0.25 * 2.0 + 4.0 / 3.0 * kPi * 0.125, 0.015, 8.0f},
        {"extruded star", [] { return MakeExtrusion(star, 0.5f, true); }, starArea * 0.5, 1e-4, 0.1f},
        {"lathe cup", [] { return MakeLathe(cup, 64, 0.0f, 360.0f, true); }, kPi * 0.25, 0.005, 4.0f},
        {"lathe with open ends", [] { return MakeLathe(open, 64, 0.0f, 360.0f, true); }, kPi * 0.25 * 2.0,
         0.005, 4.0f},
        {"lathe profile top down", [] { return MakeLathe(topDown, 64, 0.0f, 360.0f, true); }, kPi * 0.25,
         0.005, 4.0f},
        {"half lathe", [] { return MakeLathe(cup, 64, 90.0f, 180.0f, false); }, kPi * 0.25 * 0.5, 0.005,
         4.0f},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the name when a case fails.
void PrintTo(const SolidCase& c, std::ostream* os) {
    *os << c.name;
}

class SolidShape : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidShape, IsClosedWoundOutwardAndOfItsSize) {
    const SolidCase& c = GetParam();
    const MeshData m = c.build();
    ASSERT_FALSE(m.empty());
    // The helpers below look vertices up through these indices, so a bad one must end the test
    // before they run.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_EQ(OpenEdges(m), 0) << "cracks or a face wound the wrong way";
    const double volume = SignedVolume(m);
    EXPECT_GT(volume, 0.0) << "inside out";
    EXPECT_NEAR(volume / c.volume, 1.0, c.tolerance);
    EXPECT_LE(WorstNormalDisagreement(m), c.normalSlack) << "normals do not follow the surface";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SolidShape, ::testing::ValuesIn(Solids()), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in these names: "ring sector"
    // becomes "ring_sector".
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST(FlatShapes, ZeroThicknessGivesBothSidesOfTheSameArea) {
    const struct {
        const char* name;
        MeshData mesh;
        double area;
    } cases[] = {
        {"disc", MakeDisc(1.0f, 0.0f, 128), kPi},
        {"ring", MakeRing(0.5f, 1.0f, 0.0f, 128), kPi * 0.75},
        {"wedge", MakeWedge(0.0f, 1.0f, 0.0f, 0.0f, 90.0f, 128), kPi / 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(AreaFacing(c.mesh, {0, 1, 0}) / c.area, 1.0, 0.005);
        EXPECT_NEAR(AreaFacing(c.mesh, {0, -1, 0}) / c.area, 1.0, 0.005);
        // Edges are matched by position, so the rim of one side cancels against the rim of the
        // other.
        EXPECT_EQ(OpenEdges(c.mesh), 0);
    }
}

TEST(WedgeAngles, RunFromPlusXTowardsPlusZ) {
    const MeshData m = MakeWedge(0.2f, 1.0f, 0.1f, 0.0f, 90.0f, 32);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_GE(v.position.x, -1e-5f);
        EXPECT_GE(v.position.z, -1e-5f);
    }
    // The cut faces look backwards from the start and forwards past the end of the sweep.
    EXPECT_GT(AreaFacing(m, {0, 0, -1}), 0.07);
    // A cut face is 0.8 long (0.2 to 1.0) and 0.1 thick, so about 0.08 is expected.
    EXPECT_GT(AreaFacing(m, {-1, 0, 0}), 0.07);
}

TEST(MeshShapeFacing, FrontTurnsTheTopTowardsTheCameraWithOutlineAxesOnScreen) {
    MeshShape disc;
    disc.shape = ShapeKind::Disc;
    disc.thickness = 0.1f;
    disc.facing = ShapeFacing::Front;
    const MeshData d = disc.Build();
    EXPECT_NEAR(AreaFacing(d, {0, 0, -1}), kPi * 0.25, 0.01);  // radius 0.5, facing a camera looking along +z
    // Swapping two axes would also face the disc forward but turn it inside out; the sign catches
    // that.
    EXPECT_GT(SignedVolume(d), 0.0);

    // An outline's (x, y) read as screen right and up: the tip of an upward arrow ends up at +y.
    MeshShape arrow;
    arrow.shape = ShapeKind::Extrusion;
    arrow.profile = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}};
    arrow.height = 0.2f;
    arrow.facing = ShapeFacing::Front;
    const MeshData a = arrow.Build();
    float top = -1.0f;
    for (const MeshVertex& v : a.vertices) top = std::max(top, v.position.y);
    EXPECT_NEAR(top, 1.0f, 1e-5f);
    // The arrow's outline has base 1 and height 1, so its area is 0.5.
    EXPECT_GT(AreaFacing(a, {0, 0, -1}), 0.49);
    EXPECT_GT(SignedVolume(a), 0.0);
}

TEST(ModelParts, ArePlacedColouredAndStayOutwardWhenMirrored) {
    // Without a shape of its own, the model consists of its parts alone.
    MeshShape none;
    none.shape = ShapeKind::None;
    MeshPart left;
    left.shape.shape = ShapeKind::Box;
    left.position = {-2.0f, 0.0f, 0.0f};
    left.scale = {-1.0f, 1.0f, 1.0f};  // a mirror
    left.color = {1.0f, 0.0f, 0.0f, 1.0f};
    MeshPart right = left;
    right.position = {2.0f, 0.0f, 0.0f};
    right.scale = {2.0f, 1.0f, 1.0f};
    right.rotation = {0.0f, 90.0f, 0.0f};
    right.color = {0.0f, 0.0f, 1.0f, 0.5f};
    const MeshData m = BuildModel(none, {left, right});
    // A unit box and one stretched to twice its width. If the mirrored part kept its winding, it
    // would count as -1 and the sum would be 1.
    EXPECT_NEAR(SignedVolume(m), 1.0 + 2.0, 1e-4);
    EXPECT_EQ(OpenEdges(m), 0);
    EXPECT_LT(WorstNormalDisagreement(m), 0.1f);
    for (const MeshVertex& v : m.vertices) {
        // The parts lie around x = -2 and x = 2 and reach at most 0.5 from there, so the sign of x
        // tells them apart.
        const glm::vec4 expected = v.position.x < 0.0f ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 0.5f);
        EXPECT_EQ(v.color, expected);
    }
    // Turned 90 degrees about y, the part's doubled x extent lies along z.
    float zMax = 0.0f;
    for (const MeshVertex& v : m.vertices)
        if (v.position.x > 0.0f) zMax = std::max(zMax, std::abs(v.position.z));
    // Half of the doubled extent; without the turn this would be 0.5.
    EXPECT_NEAR(zMax, 1.0f, 1e-5f);
}

TEST(MeshShapeLimits, BadCountsAreClampedAndEmptyProfilesBuildNothing) {
    MeshShape s;
    s.shape = ShapeKind::Sphere;
    s.segments = -5;
    s.stacks = 100000;
    const MeshData sphere = s.Build();
    EXPECT_FALSE(sphere.empty());
    // Even three vertices on each of 100000 rings would exceed this, so the stack count must have
    // been cut.
    EXPECT_LT(sphere.vertices.size(), 200000u);
    // No profile has been set yet, so there is nothing to turn.
    s.shape = ShapeKind::Lathe;
    EXPECT_TRUE(s.Build().empty());
    s.shape = ShapeKind::Extrusion;
    s.profile = {{0, 0}, {1, 1}, {2, 2}};  // encloses nothing
    EXPECT_TRUE(s.Build().empty());
}

}  // namespace
