// Checks the gallery screenshot that scripts/test-steps/window-test takes with the real program (path
// in RL_GALLERY_PNG; skipped without it). Where to look comes from the scene itself, through a
// headless copy of it: the sky along the top follows its gradient, and known models show their colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "tests/render/PngFile.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using platform::Camera;

// The image comes from the real program and the positions from a headless engine made with the
// image's width and height, so a point projected by this camera lands on the matching pixel. The
// camera and sky pointers belong to that engine's world.
struct GalleryScreenshot : ::testing::Test {
    render_test::Png png;
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    Camera* camera = nullptr;
    platform::SkyMaterial* sky = nullptr;

    void SetUp() override {
        const char* path = std::getenv("RL_GALLERY_PNG");
        if (!path) GTEST_SKIP() << "RL_GALLERY_PNG not set (scripts/test-steps/window-test sets it)";
        png = render_test::LoadPng(path);
        // A width of zero is taken as an unreadable image. The check is fatal, so no engine is
        // built with an empty size and the test body does not run.
        ASSERT_GT(png.width, 0) << "cannot read " << path;
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{
            .headless = true, .dataDir = dir.str(), .width = png.width, .height = png.height});
        ASSERT_NE(engine->world().LoadSceneNow("Scenes/Gallery"), nullptr);
        camera = Camera::main(engine->world());
        sky = platform::SkyMaterial::Current(engine->world());
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(sky, nullptr);
    }
    glm::vec2 size() const { return {static_cast<float>(png.width), static_cast<float>(png.height)}; }

    // The sky colour the gradient gives the ray through pixel (x, y).
    glm::vec3 SkyAt(int x, int y) const {
        // Inverting projection times view turns a point on the screen back into a world position.
        const glm::mat4 inv =
            glm::inverse(camera->ProjectionMatrix(size().x / size().y) * camera->ViewMatrix());
        // The half pixel aims at the pixel's centre, and y is flipped because image rows count
        // downwards. In a 540 x 960 image, pixel (12, 12) becomes about (-0.954, 0.974).
        const glm::vec2 ndc((x + 0.5f) / size().x * 2.0f - 1.0f, 1.0f - (y + 0.5f) / size().y * 2.0f);
        // The same screen point on the near plane (-1) and the far plane (1). Each has to be
        // divided by its w before the difference gives the ray's direction in the world.
        const glm::vec4 n = inv * glm::vec4(ndc, -1, 1), f = inv * glm::vec4(ndc, 1, 1);
        const glm::vec3 dir = glm::normalize(glm::vec3(f) / f.w - glm::vec3(n) / n.w);
        // With a positive exponent t is 0 at the horizon and 1 straight up or down; the sign of
        // dir.y then picks the top or the bottom colour to blend towards.
        const float t = std::pow(std::abs(dir.y), sky->exponent);
        const glm::vec3 far = dir.y >= 0 ? glm::vec3(sky->topColor) : glm::vec3(sky->bottomColor);
        return glm::mix(glm::vec3(sky->horizonColor), far, t) * 255.0f;
    }
    // Pixel of an object's world position.
    glm::ivec2 PixelOf(const char* path) {
        platform::GameObject* o = engine->world().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0};
        const glm::vec3 p = camera->WorldToScreenPoint(o->transform().position(), size());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
};

TEST_F(GalleryScreenshot, SkyFollowsItsGradientAlongTheTop) {
    // The spots below are fixed pixels, 528 being 540 - 12, so they fit only this size.
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    // Several places, so a control later laid over one of them does not fail the check.
    const glm::ivec2 spots[] = {{12, 12}, {270, 12}, {528, 12}, {12, 160}, {528, 160}};
    int matching = 0;
    for (glm::ivec2 s : spots) {
        const glm::vec3 want = SkyAt(s.x, s.y);
        const glm::ivec4 got = png.At(s.x, s.y);
        bool ok = true;
        // A spot matches only when red, green and blue are all within 6 of the expected value.
        for (int i = 0; i < 3; ++i) ok = ok && std::abs(got[i] - want[i]) <= 6;
        matching += ok;
    }
    // Four of the five spots must match, so one may be covered.
    EXPECT_GE(matching, 4);
}

TEST_F(GalleryScreenshot, ModelsShowTheirColours) {
    // The rules use wide limits and differences between channels instead of exact colours, since
    // light and shade change the brightness across a model.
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
        const glm::ivec2 p = PixelOf(m.path);
        int hits = 0;
        // Looks at the 5 x 5 block around the model's centre. 20 of the 25 pixels must fit, so a
        // whole row or column may miss, for instance on a highlight.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) hits += m.looks(png.At(p.x + dx, p.y + dy));
        EXPECT_GE(hits, 20) << m.path << " should look " << m.colour << " around pixel " << p.x << "," << p.y;
    }
    // Every third pixel both ways is enough: at 540 x 960 that is 180 * 320 = 57600 samples. Each
    // colour is packed into one number so the set can count the distinct ones.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < png.height; y += 3)
        for (int x = 0; x < png.width; x += 3) {
            const glm::ivec4 c = png.At(x, y);
            colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    EXPECT_GT(colours.size(), 1000u) << "a shaded scene, not a flat fill";
}

}  // namespace
