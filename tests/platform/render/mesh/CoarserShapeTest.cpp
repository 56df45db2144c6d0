// The coarser models drawn for renderers that cover few pixels: curved shapes (flat discs too) lose about
// a third of their steps, at most 24 around and 12 along, and rounded box edges half their steps, but
// stay closed, outward and within the bounding sphere of the full model (which culling uses); shapes
// without steps, and counts already at the floor, stay as they are.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/render/gl/MeshCache.hpp"
#include "platform/render/mesh/MeshShape.hpp"
#include "tests/platform/render/mesh/MeshTestSupport.hpp"

namespace {

using namespace platform;

// Checks Coarser on single shapes and on lists of parts, and BoundingSphere on its own. Shape
// makes the inputs: a kind, its two step counts, and one profile that starts and ends at radius 0,
// so that the lathe has something to turn. The table test first compares step counts, then builds
// both meshes and measures the coarse one with the render_test helpers.
MeshShape Shape(ShapeKind kind, int segments, int stacks) {
    MeshShape s;
    s.shape = kind;
    s.segments = segments;
    s.stacks = stacks;
    s.profile = {{0.0f, 0.0f}, {0.5f, 0.2f}, {0.3f, 1.0f}, {0.0f, 1.2f}};
    return s;
}

TEST(CoarserShape, CurvedShapesLoseStepsAndStaySolidInsideTheFullBounds) {
    const struct {
        const char* what;
        MeshShape shape;
        int segments, stacks;
    } cases[] = {
        {"tree crown sphere", Shape(ShapeKind::Sphere, 16, 10), 10, 6},
        {"cactus capsule", Shape(ShapeKind::Capsule, 12, 16), 8, 10},
        {"pine cone", Shape(ShapeKind::Cone, 14, 16), 9, 16},
        {"trunk cylinder", Shape(ShapeKind::Cylinder, 12, 16), 8, 16},
        {"torus", Shape(ShapeKind::Torus, 32, 16), 21, 10},
        {"lathe", Shape(ShapeKind::Lathe, 24, 16), 16, 16},
        {"crystal cone at the floor", Shape(ShapeKind::Cone, 6, 16), 6, 16},
        {"few steps are never added to", Shape(ShapeKind::Sphere, 4, 3), 4, 3},
        {"a sharp box has no steps", Shape(ShapeKind::Box, 32, 16), 32, 16},
        {"a disc's outline loses steps", Shape(ShapeKind::Disc, 32, 16), 21, 16},
        {"a fine wedge is held to 24 around", Shape(ShapeKind::Wedge, 144, 16), 24, 16},
        // a scene file's count past the builder's limits: held to the most a coarse model has
        {"counts past the limits", Shape(ShapeKind::Sphere, INT_MAX, INT_MAX), 24, 12},
    };
    for (const auto& c : cases) {
        const MeshShape coarse = Coarser(c.shape);
        EXPECT_EQ(coarse.segments, c.segments) << c.what;
        EXPECT_EQ(coarse.stacks, c.stacks) << c.what;
        const MeshData fine = c.shape.Build(), rough = coarse.Build();
        if (coarse == c.shape) continue;
        EXPECT_LT(rough.triangleCount(), fine.triangleCount()) << c.what;
        EXPECT_EQ(render_test::OpenEdges(rough), 0) << c.what;
        EXPECT_GT(render_test::SignedVolume(rough), 0.0) << c.what;
        glm::vec3 center;
        float radius = 0.0f;
        BoundingSphere(fine, center, radius);
        for (const MeshVertex& v : rough.vertices)
            EXPECT_LE(glm::length(v.position - center), radius * 1.0001f) << c.what;
    }
}

TEST(CoarserShape, RoundedBoxEdgesHalveTheirStepsAndSharpBoxesStay) {
    MeshShape rounded;
    rounded.size = {0.3f, 0.4f, 0.3f};
    rounded.bevel = 0.03f;
    const MeshShape coarse = Coarser(rounded), far = Coarser(rounded, 2);
    EXPECT_EQ(coarse.bevelSteps, 2);
    EXPECT_EQ(far.bevelSteps, 1);
    EXPECT_LT(far.Build().triangleCount(), coarse.Build().triangleCount());
    EXPECT_LT(coarse.Build().triangleCount(), rounded.Build().triangleCount());
    EXPECT_EQ(render_test::OpenEdges(far.Build()), 0);
    MeshShape sharp;
    EXPECT_EQ(Coarser(sharp, 2), sharp) << "nothing to take from a sharp box";
}

// The far model is the coarse one made coarser again, down to the floors.
TEST(CoarserShape, TwiceCoarserGoesOnDownToTheFloors) {
    const MeshShape crown = Shape(ShapeKind::Sphere, 16, 10);
    EXPECT_EQ(Coarser(crown, 2), Coarser(Coarser(crown)));
    EXPECT_EQ(Coarser(crown, 2).segments, 6);
    EXPECT_EQ(Coarser(crown, 2).stacks, 4);
    EXPECT_EQ(Coarser(crown, 0), crown);
}

TEST(CoarserShape, PartsOfAModelAreCoarsenedEachAndKeepTheirPlaceAndColour) {
    MeshPart part;
    part.shape = Shape(ShapeKind::Sphere, 16, 10);
    part.position = {0.5f, 2.7f, 0.2f};
    part.color = {0.4f, 0.75f, 0.35f, 1.0f};
    const std::vector<MeshPart> coarse = Coarser(std::vector<MeshPart>{part, part});
    ASSERT_EQ(coarse.size(), 2u);
    for (const MeshPart& p : coarse) {
        EXPECT_EQ(p.shape, Coarser(part.shape));
        EXPECT_EQ(p.position, part.position);
        EXPECT_EQ(p.color, part.color);
    }
}

TEST(BoundingSphere, HoldsEveryVertexAroundTheMiddleOfTheBox) {
    MeshData m;
    m.AddVertex({-1, 0, 0}, {0, 1, 0});
    m.AddVertex({3, 0, 0}, {0, 1, 0});
    m.AddVertex({1, 2, 0}, {0, 1, 0});
    glm::vec3 center;
    float radius = -1.0f;
    BoundingSphere(m, center, radius);
    // The box runs from (-1, 0, 0) to (3, 2, 0). The first two vertices lie (2, 1) away from its
    // middle, hence sqrt(5); the third is only 1 away.
    EXPECT_EQ(center, glm::vec3(1, 1, 0));
    EXPECT_NEAR(radius, std::sqrt(5.0f), 1e-6f);
    // The radius still holds sqrt(5) here, so reading zero shows that the call writes it for an
    // empty mesh too.
    BoundingSphere(MeshData{}, center, radius);
    EXPECT_EQ(radius, 0.0f);
}

}  // namespace
