// What a frame draws: opaque models nearest first, faded ones after them farthest first, nothing that
// is inactive, disabled or fully faded; the winning sky by priority and recency; lights with a soft
// default when there are none; emitters only while they have particles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "tests/platform/render/RenderScene.hpp"

namespace {

using namespace platform;

using RenderListTest = tests::RenderScene;

// Models are created out of depth order, so creation order cannot pass for sorting. The camera is
// never moved from the origin, so a model's z is its depth.
TEST_F(RenderListTest, OpaqueNearestFirstBlendedFarthestFirst) {
    Model("Far", 30);
    Model("Near", 5);
    Model("Mid", 10);
    Model("GlassNear", 6, 0.5f);
    Model("GlassFar", 20, 0.5f);
    Model("Faded", 8)->SetAlpha(0.3f);
    Model("Gone", 9)->SetAlpha(0.0f);
    Model("Off", 11)->SetEnabled(false);
    Model("Hidden", 12)->gameObject().SetActive(false);
    const RenderList list = CollectRenderList(world, 0.5f);
    EXPECT_EQ(Names(list.opaque), (std::vector<std::string>{"Near", "Mid", "Far"}));
    // An alpha below 1 puts a model here whether it was set on the colour or through SetAlpha;
    // depths 20, 8 and 6 give the order.
    EXPECT_EQ(Names(list.blended), (std::vector<std::string>{"GlassFar", "Faded", "GlassNear"}));
    EXPECT_FLOAT_EQ(list.blended[1].color.a, 0.3f);
    EXPECT_FLOAT_EQ(list.opaque[0].viewDepth, 5.0f);
}

// The model stays active, so only the inactive camera can account for the empty list.
TEST_F(RenderListTest, NoCameraDrawsNothing) {
    Model("A", 5);
    world.FindObject("/Camera")->SetActive(false);
    const RenderList list = CollectRenderList(world, 1.0f);
    EXPECT_EQ(list.camera, nullptr);
    EXPECT_TRUE(list.opaque.empty());
}

TEST_F(RenderListTest, SkyByPriorityThenTheOneMadeCurrentLast) {
    EXPECT_EQ(CollectRenderList(world, 1.0f).sky, nullptr);
    SkyMaterial* a = Sky("A", 0);
    SkyMaterial* b = Sky("B", 0);
    EXPECT_EQ(CollectRenderList(world, 1.0f).sky, b) << "enabled last";
    a->MakeCurrent();
    EXPECT_EQ(CollectRenderList(world, 1.0f).sky, a);
    // Turning the object off and on counts as enabling its sky again, which outdoes the earlier
    // MakeCurrent on A.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    EXPECT_EQ(CollectRenderList(world, 1.0f).sky, b) << "switching an environment on brings its sky";
    SkyMaterial* high = Sky("High", 5);
    // Recency only decides between equal priorities: A at 0 is now the latest, yet High at 5 still
    // wins.
    a->MakeCurrent();
    EXPECT_EQ(CollectRenderList(world, 1.0f).sky, high);
    EXPECT_EQ(SkyMaterial::Current(world), high);
    high->SetEnabled(false);
    // The MakeCurrent call made while High was winning still counted, so A comes out ahead of B.
    EXPECT_EQ(SkyMaterial::Current(world), a);
}

TEST_F(RenderListTest, LightsUpToFourAndAmbientFromAll) {
    const RenderList none = CollectRenderList(world, 1.0f);
    ASSERT_EQ(none.lights.count, 1) << "a default light";
    EXPECT_LT(none.lights.direction[0].y, 0.0f);
    for (int i = 0; i < 5; ++i) {
        auto* o = world.CreateObject("Light" + std::to_string(i));
        o->transform().SetLocalEulerAngles({90, 0, 0});  // straight down
        auto* l = o->AddComponent<Light>();
        // Intensities run 1 to 5, so each slot shows which light filled it: slot 3 holding 4 means
        // the fifth light was left out.
        l->intensity = static_cast<float>(i + 1);
        l->ambientColor = {0.1f, 0.1f, 0.1f, 1};
    }
    const RenderList list = CollectRenderList(world, 1.0f);
    ASSERT_EQ(list.lights.count, 4);
    EXPECT_NEAR(list.lights.direction[0].y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(list.lights.intensity[3], 4.0f);
    // Five lights at 0.1 each add up to 0.5; summing only the four listed lights would give 0.4.
    EXPECT_NEAR(list.lights.ambientSky.r, 0.5f, 1e-5f);
}

TEST_F(RenderListTest, EmittersOnlyWhileParticlesLive) {
    auto* fx = world.CreateObject("Fx")->AddComponent<ParticleEmitter>();
    // With this off, the particles come from the explicit Emit below, and the list is gathered
    // right after it without stepping the engine.
    fx->emitOnEnable = false;
    EXPECT_TRUE(CollectRenderList(world, 1.0f).particles.empty());
    fx->Emit(3);
    const RenderList list = CollectRenderList(world, 1.0f);
    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0], fx);
}

}  // namespace
