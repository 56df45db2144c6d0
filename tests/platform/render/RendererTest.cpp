// The renderer gathers a frame once and hands it to its backend: through the null backend, without a
// display, a scene gives its draw items in drawing order, seen with the drawable's aspect, and counted
// in the stats. A headless engine keeps such a renderer but draws nothing in Render, and a screenshot
// is refused with a log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/NullBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "tests/platform/render/RenderScene.hpp"
#include "tests/support/LogCapture.hpp"

namespace {

using namespace platform;

struct RendererTest : tests::RenderScene {
    Renderer renderer{std::make_unique<NullBackend>()};
    NullBackend& backend = static_cast<NullBackend&>(renderer.backend());
};

TEST_F(RendererTest, SceneReachesTheBackendInDrawingOrder) {
    auto* sky = world.CreateObject("Sky")->AddComponent<SkyMaterial>();
    for (const char* name : {"Sun", "Fill"}) world.CreateObject(name)->AddComponent<Light>();
    Model("Far", 20);
    Model("Near", 4);
    Model("Glass", 8, 0.5f);
    Model("Hidden", 6)->gameObject().SetActive(false);
    auto* fx = world.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
    fx->emitOnEnable = false;
    fx->Emit(5);

    renderer.SetDrawableSize(300, 600);
    renderer.DrawWorld(world);

    ASSERT_EQ(backend.framesDrawn(), 1);
    const RenderList& list = backend.lastList();
    EXPECT_EQ(list.camera, camera);
    EXPECT_EQ(list.sky, sky);
    EXPECT_EQ(list.lights.count, 2);
    EXPECT_EQ(Names(list.opaque), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(Names(list.blended), (std::vector<std::string>{"Glass"}));
    ASSERT_EQ(list.particles.size(), 1u);
    // A tall drawable: width / height, not the other way round.
    EXPECT_EQ(list.projection, camera->ProjectionMatrix(0.5f));
    EXPECT_EQ(backend.drawableWidth(), 300);
    EXPECT_EQ(backend.drawableHeight(), 600);
    EXPECT_EQ(renderer.lastStats().drawCalls, 3);
    EXPECT_EQ(renderer.lastStats().particles, 5);

    // Each frame's stats stand alone.
    world.Destroy(&fx->gameObject());
    world.Destroy(&sky->gameObject());
    engine.Step(1.0f / 60.0f);
    renderer.DrawWorld(world);
    EXPECT_EQ(backend.framesDrawn(), 2);
    EXPECT_EQ(backend.lastList().sky, nullptr);
    EXPECT_EQ(renderer.lastStats().particles, 0);
    EXPECT_EQ(renderer.lastStats().drawCalls, 3);
}

TEST_F(RendererTest, NoDrawableSizeBelowOnePixel) {
    renderer.SetDrawableSize(0, -5);
    EXPECT_EQ(renderer.drawableWidth(), 1);
    EXPECT_EQ(backend.drawableHeight(), 1);
    renderer.DrawWorld(world);
    EXPECT_EQ(backend.lastList().projection, camera->ProjectionMatrix(1.0f));
}

TEST_F(RendererTest, HeadlessEngineDrawsNothingAndRefusesScreenshots) {
    Model("Box", 5);
    auto* headless = dynamic_cast<NullBackend*>(&engine.renderer().backend());
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(engine.renderer().uiPainter(), nullptr);
    EXPECT_EQ(engine.renderer().drawableWidth(), engine.config().width);
    EXPECT_EQ(engine.renderer().drawableHeight(), engine.config().height);
    engine.Step(1.0f / 60.0f);
    engine.Render();
    EXPECT_EQ(headless->framesDrawn(), 0) << "no draw list gathered for frames nobody sees";

    const testing_support::LogCapture log;
    EXPECT_FALSE(engine.renderer().SaveScreenshot(::testing::TempDir() + "/never.png"));
    EXPECT_TRUE(log.Contains("never.png")) << "the refusal names the file";
}

}  // namespace
