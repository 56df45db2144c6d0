// The nine skins as drawn in a real window (the screenshot of Templates/Targets/Gallery named in
// RL_SKINS_PNG; skipped without it): every skin covers its place with something other than sky, and
// the skins with one clear colour at their centre show it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "tests/platform/render/ScreenshotCheck.hpp"

namespace {

struct SkinsScreenshot : ::testing::Test, render_test::ScreenshotCheck {
    void SetUp() override {
        const char* path = std::getenv("RL_SKINS_PNG");
        if (!path) GTEST_SKIP() << "RL_SKINS_PNG not set (scripts/test-steps/targets-window sets it)";
        const std::string problem = Open(path, "Templates/Targets/Gallery");
        ASSERT_TRUE(problem.empty()) << problem;
    }
    glm::ivec2 ModelPixel(const std::string& skin) {
        const glm::ivec2 p = PixelOf("/" + skin + "/Model");
        EXPECT_GE(p.x, 0) << "no model for " << skin;
        return p;
    }
    // Pixels of the 5 x 5 block around `p` for which `looks` holds.
    int Count(glm::ivec2 p, const std::function<bool(glm::ivec4, glm::vec3)>& looks) {
        int hits = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                hits += looks(png.At(p.x + dx, p.y + dy), SkyAt(p.x + dx, p.y + dy));
        return hits;
    }
};

TEST_F(SkinsScreenshot, EverySkinIsDrawnAtItsPlace) {
    for (const char* skin : {"Bullseye01", "Bullseye02", "Bullseye03", "Bullseye04", "Hamburger", "Cake",
                             "Tomato", "Pumpkin", "IceCream"}) {
        const int hits = Count(ModelPixel(skin), [](glm::ivec4 c, glm::vec3 s) {
            return std::abs(c.r - s.r) + std::abs(c.g - s.g) + std::abs(c.b - s.b) > 60.0f;
        });
        EXPECT_GE(hits, 20) << skin << " is not drawn where it stands";
    }
}

TEST_F(SkinsScreenshot, CentresShowTheirColours) {
    const struct {
        const char* skin;
        const char* colour;
        std::function<bool(glm::ivec4)> looks;
    } skins[] = {
        {"Bullseye01", "red", [](glm::ivec4 c) { return c.r > 150 && c.r > c.g + 100 && c.r > c.b + 100; }},
        {"Bullseye02", "gold", [](glm::ivec4 c) { return c.r > 170 && c.g > 130 && c.b < 110; }},
        {"Bullseye04", "black", [](glm::ivec4 c) { return c.r < 80 && c.g < 80 && c.b < 80; }},
        {"Tomato", "red", [](glm::ivec4 c) { return c.r > 150 && c.r > c.g + 100 && c.r > c.b + 100; }},
        {"Pumpkin", "orange or glowing", [](glm::ivec4 c) { return c.r > 180 && c.g > 60 && c.b < 110; }},
    };
    for (const auto& s : skins) {
        const glm::ivec2 p = ModelPixel(s.skin);
        EXPECT_GE(Count(p, [&](glm::ivec4 c, glm::vec3) { return s.looks(c); }), 20)
            << s.skin << " should look " << s.colour << " around pixel " << p.x << "," << p.y;
    }
}

}  // namespace
