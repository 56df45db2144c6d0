// Checks the gallery screenshot that scripts/test-steps/window-test takes with the real program (path
// in RL_GALLERY_PNG; skipped without it). Where to look comes from the scene itself, through a
// headless copy of it: the sky along the top follows its gradient, and known models show their colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "tests/platform/render/ScreenshotCheck.hpp"

namespace {

struct GalleryScreenshot : ::testing::Test, render_test::ScreenshotCheck {
    void SetUp() override {
        const char* path = std::getenv("RL_GALLERY_PNG");
        if (!path) GTEST_SKIP() << "RL_GALLERY_PNG not set (scripts/test-steps/window-test sets it)";
        const std::string problem = Open(path, "Scenes/Gallery");
        ASSERT_TRUE(problem.empty()) << problem;
    }
    glm::ivec2 Pixel(const char* objectPath) {
        const glm::ivec2 p = PixelOf(objectPath);
        EXPECT_GE(p.x, 0) << "no object " << objectPath;
        return p;
    }
};

TEST_F(GalleryScreenshot, SkyFollowsItsGradientAlongTheTop) {
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    // Several places, so a control later laid over one of them does not fail the check.
    const glm::ivec2 spots[] = {{12, 12}, {270, 12}, {528, 12}, {12, 160}, {528, 160}};
    int matching = 0;
    for (glm::ivec2 s : spots) {
        const glm::vec3 want = SkyAt(s.x, s.y);
        const glm::ivec4 got = png.At(s.x, s.y);
        bool ok = true;
        for (int i = 0; i < 3; ++i) ok = ok && std::abs(got[i] - want[i]) <= 6;
        matching += ok;
    }
    EXPECT_GE(matching, 4);
}

TEST_F(GalleryScreenshot, ModelsShowTheirColours) {
    const struct {
        const char* path;
        const char* colour;
        std::function<bool(glm::ivec4)> looks;
    } models[] = {
        {"/Models/Bullseye", "red", [](glm::ivec4 c) { return c.r > 150 && c.g < 90 && c.b < 90; }},
        {"/Shapes/Sphere", "blue", [](glm::ivec4 c) { return c.b > 150 && c.b > c.r + 60; }},
        {"/Shapes/Cylinder", "yellow", [](glm::ivec4 c) { return c.r > 170 && c.g > 140 && c.b < 110; }},
        {"/Shapes/Capsule", "green", [](glm::ivec4 c) { return c.g > c.r + 60 && c.g > 120; }},
    };
    for (const auto& m : models) {
        const glm::ivec2 p = Pixel(m.path);
        int hits = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) hits += m.looks(png.At(p.x + dx, p.y + dy));
        EXPECT_GE(hits, 20) << m.path << " should look " << m.colour << " around pixel " << p.x << "," << p.y;
    }
    std::set<std::uint32_t> colours;
    for (int y = 0; y < png.height; y += 3)
        for (int x = 0; x < png.width; x += 3) {
            const glm::ivec4 c = png.At(x, y);
            colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    EXPECT_GT(colours.size(), 1000u) << "a shaded scene, not a flat fill";
}

}  // namespace
