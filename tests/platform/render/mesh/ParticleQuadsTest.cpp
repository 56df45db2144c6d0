// Particles become quads of their size around their position, turned by their angle in the view plane,
// with their colour, wound to face the camera.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/mesh/ParticleQuads.hpp"

namespace {

TEST(ParticleQuads, SizedTurnedColouredAndFacingTheCamera) {
    const glm::vec3 right(1, 0, 0), up(0, 1, 0);  // camera looking along +z
    std::vector<platform::Particle> ps(2);
    ps[0].position = {1, 2, 3};
    ps[0].size = 2.0f;
    ps[0].color = {1, 0, 0, 0.5f};
    ps[1].position = {0, 0, 0};
    ps[1].size = 1.0f;
    ps[1].angle = 45.0f;
    platform::MeshData quads;
    platform::AppendParticleQuads(ps, right, up, quads);
    ASSERT_EQ(quads.vertices.size(), 8u);
    ASSERT_EQ(quads.indices.size(), 12u);
    for (int i = 0; i < 4; ++i) {
        const auto& v = quads.vertices[i];
        EXPECT_NEAR(std::abs(v.position.x - 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(std::abs(v.position.y - 2.0f), 1.0f, 1e-5f);
        EXPECT_EQ(v.position.z, 3.0f);
        EXPECT_EQ(v.color, ps[0].color);
    }
    // Turned 45 degrees, the corners sit on the axes at half the diagonal.
    for (int i = 4; i < 8; ++i) {
        const glm::vec3 p = quads.vertices[i].position;
        EXPECT_NEAR(std::min(std::abs(p.x), std::abs(p.y)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(p), std::sqrt(0.5f), 1e-5f);
    }
    for (std::size_t t = 0; t < quads.indices.size(); t += 3) {
        const glm::vec3 a = quads.vertices[quads.indices[t]].position,
                        b = quads.vertices[quads.indices[t + 1]].position,
                        c = quads.vertices[quads.indices[t + 2]].position;
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f) << "outward side towards a camera at -z";
    }
}

}  // namespace
