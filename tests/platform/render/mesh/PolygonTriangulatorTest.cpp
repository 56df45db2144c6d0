// Ear clipping covers every simple outline exactly once (concave ones included, either winding) and
// always finishes, even on outlines that cross themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/mesh/PolygonTriangulator.hpp"

namespace {

using platform::SignedArea;
using platform::TriangulatePolygon;

// Checks the triangulator by area. TriangleArea is signed, positive for counterclockwise corners,
// so it tests the winding of each returned triangle, and the sum is compared with the outline's
// own area. Returned indices are looked up in the outline as it was passed in, also when that runs
// clockwise.
float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Ten corners counterclockwise from the top, 36 degrees apart; the inner ones at radius 0.35 are
// the concave notches.
std::vector<glm::vec2> Star() {
    std::vector<glm::vec2> s;
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f * (0.5f + i / 5.0f);
        const float r = i % 2 ? 0.35f : 1.0f;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

TEST(PolygonTriangulator, CoversSimpleOutlinesOfEitherWindingExactly) {
    const std::vector<glm::vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave L
    std::vector<glm::vec2> clockwise = Star();
    std::reverse(clockwise.begin(), clockwise.end());
    const std::vector<std::vector<glm::vec2>> outlines = {l, Star(), clockwise, {{0, 0}, {1, 0}, {0, 1}}};
    for (const auto& outline : outlines) {
        const auto tris = TriangulatePolygon(outline);
        // A simple outline of n corners splits into n - 2 triangles: four for the L, eight for the
        // star.
        ASSERT_EQ(tris.size(), (outline.size() - 2) * 3);
        float area = 0.0f;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const float a = TriangleArea(outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]]);
            EXPECT_GT(a, 0.0f) << "every triangle counterclockwise";
            area += a;
        }
        // No triangle is negative, so an overlap cannot cancel out in the sum. The outline's area
        // is negative when clockwise, hence the absolute value.
        EXPECT_NEAR(area, std::abs(SignedArea(outline)), 1e-4f);
    }
}

TEST(PolygonTriangulator, DegenerateAndCrossedOutlinesFinish) {
    EXPECT_TRUE(TriangulatePolygon(std::vector<glm::vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(TriangulatePolygon(std::vector<glm::vec2>{{0, 0}, {1, 0}}).empty());
    // Repeated points and a closing point equal to the first are ignored.
    const auto square =
        TriangulatePolygon(std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // Four distinct corners remain, which make two triangles.
    EXPECT_EQ(square.size(), 6u);
    const std::vector<glm::vec2> crossed = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, -1}};
    EXPECT_FALSE(TriangulatePolygon(crossed).empty());
}

}  // namespace
