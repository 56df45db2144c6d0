// The nine skins as drawn in a real window (the screenshot of Templates/Targets/Gallery named in
// RL_SKINS_PNG; skipped without it): every skin covers its place with something other than sky, and
// the skins with one clear colour at their centre show it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "tests/render/PngFile.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Pairs the screenshot with a headless engine that has the same scene loaded. The picture supplies
// the actual colours; the engine's camera and sky supply where each model should appear and what
// colour the bare sky would have there.
struct SkinsScreenshot : ::testing::Test {
    render_test::Png png;
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::Camera* camera = nullptr;
    platform::SkyMaterial* sky = nullptr;

    void SetUp() override {
        const char* path = std::getenv("RL_SKINS_PNG");
        // Skipping returns from SetUp before any engine is built, and gtest then does not run the
        // test body.
        if (!path) GTEST_SKIP() << "RL_SKINS_PNG not set (scripts/test-steps/targets-window sets it)";
        png = render_test::LoadPng(path);
        ASSERT_GT(png.width, 0) << "cannot read " << path;
        // The engine takes its size from the picture, so that projected points and the aspect
        // ratio match the screenshot's pixels.
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{
            .headless = true, .dataDir = dir.str(), .width = png.width, .height = png.height});
        ASSERT_NE(engine->world().LoadSceneNow("Templates/Targets/Gallery"), nullptr);
        camera = platform::Camera::main(engine->world());
        sky = platform::SkyMaterial::Current(engine->world());
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(sky, nullptr);
    }
    glm::vec2 size() const { return {static_cast<float>(png.width), static_cast<float>(png.height)}; }
    // Computes the sky colour expected at a pixel, on the 0 to 255 scale: the pixel is turned back
    // into a view direction, whose height picks the blend between the horizon and the top or
    // bottom colour.
    glm::vec3 SkyAt(int x, int y) const {
        const glm::mat4 inv =
            glm::inverse(camera->ProjectionMatrix(size().x / size().y) * camera->ViewMatrix());
        // The half samples the pixel's centre, and y is flipped because row 0 is the top of the
        // picture. In a 100 x 100 picture, pixel (0, 0) becomes (-0.99, 0.99).
        const glm::vec2 ndc((x + 0.5f) / size().x * 2.0f - 1.0f, 1.0f - (y + 0.5f) / size().y * 2.0f);
        const glm::vec4 n = inv * glm::vec4(ndc, -1, 1), f = inv * glm::vec4(ndc, 1, 1);
        // Dividing by w undoes the perspective; the line from the near point to the far point is
        // the view ray.
        const glm::vec3 d = glm::normalize(glm::vec3(f) / f.w - glm::vec3(n) / n.w);
        // With a positive exponent, a level ray gives 0, the pure horizon colour, and a vertical
        // one gives 1, the pure top or bottom colour.
        const float t = std::pow(std::abs(d.y), sky->exponent);
        const glm::vec3 far = d.y >= 0 ? glm::vec3(sky->topColor) : glm::vec3(sky->bottomColor);
        return glm::mix(glm::vec3(sky->horizonColor), far, t) * 255.0f;
    }
    // A missing model is recorded as a failure and yields pixel (0, 0), so the caller carries on.
    // ASSERT cannot be used here because the function returns a value.
    glm::ivec2 PixelOf(const std::string& skin) {
        platform::GameObject* o = engine->world().FindObject("/" + skin + "/Model");
        EXPECT_NE(o, nullptr) << skin;
        if (!o) return {0, 0};
        const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position(), size());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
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
        // The differences of the three channels are summed: 25 in each gives 75 and counts as not
        // sky, while 20 in each gives exactly 60 and does not.
        const int hits = Count(PixelOf(skin), [](glm::ivec4 c, glm::vec3 s) {
            return std::abs(c.r - s.r) + std::abs(c.g - s.g) + std::abs(c.b - s.b) > 60.0f;
        });
        // Up to five of the 25 pixels may still look like sky.
        EXPECT_GE(hits, 20) << skin << " is not drawn where it stands";
    }
}

// The colour rules are ranges rather than exact values. For red, (200, 90, 80) passes, but (200,
// 110, 80) fails because 200 is not above 110 + 100.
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
        const glm::ivec2 p = PixelOf(s.skin);
        // The lambda drops the sky colour that Count passes in, as these rules judge the picture's
        // pixel alone.
        EXPECT_GE(Count(p, [&](glm::ivec4 c, glm::vec3) { return s.looks(c); }), 20)
            << s.skin << " should look " << s.colour << " around pixel " << p.x << "," << p.y;
    }
}

}  // namespace
