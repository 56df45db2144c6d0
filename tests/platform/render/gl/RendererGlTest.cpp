// The renderer over the GL backend on a real GL context: the sky gradient runs top to bottom the right
// way up, depth and back-face culling keep the near outside of solids (mirrored ones too), faded models
// blend, light falls on the side it comes from, the sun shows where it is, models out of view or past the
// fog are not drawn while distant ones are drawn with their coarser mesh, and static ones merge without a
// visible change; all of it on a desktop GL 3.3 core context and on an OpenGL ES 3.0 one (what a
// browser's WebGL2 is), whose shader dialect is stricter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "platform/render/gl/ShaderProgram.hpp"
#include "tests/platform/render/gl/GlTestSupport.hpp"

namespace {

using platform::MeshRenderer;
using platform::ShapeKind;

using platform::GlContextKind;

class RendererGlTest : public render_test::WindowedTest, public ::testing::WithParamInterface<GlContextKind> {
protected:
    GlContextKind glContext() const override { return GetParam(); }
    void SetUp() override {
        render_test::WindowedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const bool es = platform::CurrentGlslDialect() == platform::GlslDialect::Es300;
        ASSERT_EQ(es, GetParam() == GlContextKind::Es30) << "the context asked for";
    }
    MeshRenderer* Box(glm::vec3 position, glm::vec3 size, glm::vec4 color, float emission = 1.0f) {
        auto* o = world().CreateObject("Box");
        o->transform().SetLocalPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh.size = size;
        r->color = color;
        r->emission = emission;
        return r;
    }
};

void ExpectNear(glm::ivec4 got, glm::ivec3 want, int tolerance, const char* where) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << where << " channel " << i;
}

TEST_P(RendererGlTest, SkyGradientRunsFromTopColourDownToBottomColour) {
    AddCamera()->fieldOfView = 90.0f;
    auto* sky = world().CreateObject("Sky")->AddComponent<platform::SkyMaterial>();
    sky->topColor = {0, 0, 1, 1};
    sky->horizonColor = {0, 1, 0, 1};
    sky->bottomColor = {1, 0, 0, 1};
    sky->exponent = 1.0f;
    const render_test::Png png = Frame();
    ASSERT_EQ(png.width, kSize);
    // The ray through a pixel's centre rises at atan(ndc y) with a 90 degree view; the colour follows
    // the sine of that elevation.
    for (int y : {0, 16, 40, 63}) {
        const float ndcY = 1.0f - (y + 0.5f) / kSize * 2.0f;
        const float e = ndcY / std::sqrt(1.0f + ndcY * ndcY);
        const glm::vec3 want = e >= 0 ? glm::mix(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), e)
                                      : glm::mix(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), -e);
        ExpectNear(png.At(kSize / 2, y), glm::ivec3(want * 255.0f), 4, "row");
    }
}

// An environment switching every sky off leaves the last one showing, not the camera's clear colour.
TEST_P(RendererGlTest, SkyStaysWhenEverySkyGoesAway) {
    AddCamera();
    auto* sky = world().CreateObject("Sky")->AddComponent<platform::SkyMaterial>();
    sky->topColor = sky->horizonColor = sky->bottomColor = {1, 1, 0, 1};
    ExpectNear(Frame().At(5, 5), {255, 255, 0}, 2, "sky shown");
    sky->gameObject().SetActive(false);
    ExpectNear(Frame().At(5, 5), {255, 255, 0}, 2, "sky kept");
}

TEST_P(RendererGlTest, NearOutsideShowsAndInsidesAreCulled) {
    AddCamera();
    Box({0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
    Box({0, 0, 8}, {12, 12, 1}, {0, 1, 0, 1});
    render_test::Png png = Frame();
    ExpectNear(png.At(32, 32), {255, 0, 0}, 2, "near box in front");
    ExpectNear(png.At(5, 32), {0, 255, 0}, 2, "far box around it");

    // From inside a box (plain or mirrored) only back faces are in view: all culled.
    for (glm::vec3 scale : {glm::vec3(1), glm::vec3(-1, 1, 1)}) {
        auto* o = world().CreateObject("Room");
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshRenderer>()->mesh.size = {4, 4, 4};  // walls nearer than the boxes
        png = Frame();
        ExpectNear(png.At(32, 32), {255, 0, 0}, 2, "room walls must not cover the box");
        ExpectNear(png.At(5, 32), {0, 255, 0}, 2, "nor the far box");
        world().Destroy(o);
    }
    // Mirrored and seen from outside it still shows.
    Box({0, 0, 4}, {-0.5f, 0.5f, 0.5f}, {0, 0, 1, 1})->transform().SetLocalScale({-1, 1, 1});
    ExpectNear(Frame().At(32, 32), {0, 0, 255}, 2, "mirrored box");
}

TEST_P(RendererGlTest, FadedModelsBlendOverWhatIsBehind) {
    AddCamera();
    Box({0, 0, 8}, {8, 8, 1}, {0, 0, 1, 1});
    MeshRenderer* glass = Box({0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1});
    glass->SetAlpha(0.5f);
    const render_test::Png png = Frame();
    ExpectNear(png.At(32, 32), {128, 0, 128}, 6, "half red over blue");
    glass->SetAlpha(0.0f);
    ExpectNear(Frame().At(32, 32), {0, 0, 255}, 2, "fully faded");
}

TEST_P(RendererGlTest, LightFallsOnTheSideItComesFrom) {
    AddCamera();
    auto* sun = world().CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({0, -90, 0});  // travels along -x: comes from the right
    auto* light = sun->AddComponent<platform::Light>();
    light->ambientColor = light->groundColor = {0.05f, 0.05f, 0.05f, 1};
    auto* ball = world().CreateObject("Ball");
    ball->transform().SetLocalPosition({0, 0, 3});
    auto* r = ball->AddComponent<MeshRenderer>();
    r->mesh.shape = ShapeKind::Sphere;
    r->mesh.radius = 1.0f;
    r->specular = 0.0f;
    const render_test::Png png = Frame();
    const glm::ivec4 right = png.At(44, 32), left = png.At(20, 32);
    EXPECT_GT(right.r, left.r + 100) << "right " << right.r << " left " << left.r;
}

// The highlight sits where the light reflects toward the eye and falls off fast around it.
TEST_P(RendererGlTest, HighlightShowsOnlyWhereTheLightReflectsTowardTheEye) {
    AddCamera();
    auto* sun = world().CreateObject("Sun");  // travels along +z: from behind the camera
    auto* light = sun->AddComponent<platform::Light>();
    light->ambientColor = light->groundColor = {0, 0, 0, 1};
    light->intensity = 0.5f;
    auto* ball = world().CreateObject("Ball");
    ball->transform().SetLocalPosition({0, 0, 3});
    auto* r = ball->AddComponent<MeshRenderer>();
    r->mesh.shape = ShapeKind::Sphere;
    r->mesh.radius = 1.0f;
    r->color = {0.5f, 0.5f, 0.5f, 1};
    r->specular = 0.0f;
    const render_test::Png matte = Frame();
    r->specular = 1.0f;
    const render_test::Png shiny = Frame();
    EXPECT_GT(shiny.At(32, 32).r, matte.At(32, 32).r + 40) << "the highlight at the middle";
    EXPECT_NEAR(shiny.At(32, 44).r, matte.At(32, 44).r, 3) << "none a third of the way out";
}

// The sun shows as a bright core where the first light comes from, ringed by a glow that fades away
// from it; a sun behind the camera leaves the gradient alone.
TEST_P(RendererGlTest, SunShowsItsCoreAndGlowWhereTheLightComesFrom) {
    AddCamera()->fieldOfView = 90.0f;
    auto* sky = world().CreateObject("Sky")->AddComponent<platform::SkyMaterial>();
    sky->topColor = sky->horizonColor = sky->bottomColor = {0, 0, 0.5f, 1};
    sky->sunColor = {1, 1, 0, 1};
    sky->sunSize = 10.0f;
    auto* sun = world().CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({0, 180, 0});  // travels along -z: the sun is ahead
    sun->AddComponent<platform::Light>();
    render_test::Png png = Frame();
    ExpectNear(png.At(32, 32), {255, 255, 0}, 4, "the core in the middle");
    const glm::ivec4 nearCore = png.At(40, 32), farOut = png.At(63, 32);
    EXPECT_GT(nearCore.r, farOut.r + 20) << "the glow fades away from the sun";
    EXPECT_GT(farOut.r, 0) << "some glow is left at the edge";
    sun->transform().SetLocalEulerAngles({0, 0, 0});  // the sun behind the camera
    png = Frame();
    EXPECT_LT(png.At(32, 32).r, 8) << "no core in view";
    EXPECT_NEAR(png.At(32, 32).b, 128, 4);
}

// A glowing model's weaker highlight is not left on the lit models drawn after it.
TEST_P(RendererGlTest, HighlightKeepsItsStrengthAfterAGlowingModel) {
    AddCamera();
    auto* sun = world().CreateObject("Sun");
    auto* light = sun->AddComponent<platform::Light>();
    light->ambientColor = light->groundColor = {0, 0, 0, 1};
    light->intensity = 0.5f;
    const auto ball = [&](float x, float z, float emission) {
        auto* o = world().CreateObject("Ball");
        o->transform().SetLocalPosition({x, 0, z});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh.shape = ShapeKind::Sphere;
        r->mesh.radius = 1.0f;
        r->color = {0.5f, 0.5f, 0.5f, 1};
        r->specular = 1.0f;
        r->emission = emission;
        return r;
    };
    MeshRenderer* lit = ball(0, 3, 0.0f);
    const int alone = Frame().At(32, 32).r;
    ball(1.5f, 2.5f, 0.9f);  // nearer, so drawn first, and clear of the middle pixel
    EXPECT_NEAR(Frame().At(32, 32).r, alone, 2) << "the lit ball's highlight";
    EXPECT_EQ(lit->emission, 0.0f);
}

// Culling leaves out only what could not show: behind the camera, beside the view, or wholly past the
// fog's end; a model straddling the fog's end still draws.
TEST_P(RendererGlTest, ModelsOutOfViewOrPastTheFogAreLeftOut) {
    AddCamera();
    auto* sky = world().CreateObject("Sky")->AddComponent<platform::SkyMaterial>();
    sky->fogStart = 5.0f;
    sky->fogEnd = 20.0f;
    Box({0, 0, 4}, {1, 1, 1}, {1, 0, 0, 1});
    Box({0, 0, -4}, {1, 1, 1}, {0, 1, 0, 1});  // behind
    Box({30, 0, 4}, {1, 1, 1}, {0, 1, 0, 1});  // far to the right of a 60 degree view
    Box({0, 0, 40}, {1, 1, 1}, {0, 1, 0, 1});  // past the fog
    Box({3, 0, 22}, {8, 8, 8}, {0, 0, 1, 1});  // its near side within the fog's end
    const render_test::Png png = Frame();
    const platform::RenderStats& stats = engine->renderer().lastStats();
    EXPECT_EQ(stats.models, 2);  // the two boxes
    EXPECT_EQ(stats.culled, 3);
    ExpectNear(png.At(32, 32), {255, 0, 0}, 2, "the near box");
}

TEST_P(RendererGlTest, DistantModelsDrawCoarserAndKeepTheirColour) {
    AddCamera();
    auto* ball = world().CreateObject("Disc");
    auto* r = ball->AddComponent<MeshRenderer>();
    r->mesh.shape = ShapeKind::Disc;
    r->mesh.facing = platform::ShapeFacing::Front;
    r->mesh.radius = 2.0f;
    r->mesh.segments = 96;
    r->color = {1, 0, 0, 1};
    r->emission = 1.0f;
    // About 74 pixels across its radius (full), 37 (coarse) and 3 (far) on this 64-pixel view.
    const float distances[3] = {1.5f, 3.0f, 40.0f};
    long triangles[3] = {};
    for (int i = 0; i < 3; ++i) {
        ball->transform().SetLocalPosition({0, 0, distances[i]});
        ExpectNear(Frame().At(32, 32), {255, 0, 0}, 2, "the disc at its centre");
        triangles[i] = engine->renderer().lastStats().triangles;
    }
    EXPECT_EQ(triangles[0], static_cast<long>(r->BuildMesh().triangleCount()));
    EXPECT_EQ(triangles[1], static_cast<long>(r->BuildMesh(MeshRenderer::Detail::Coarse).triangleCount()));
    EXPECT_EQ(triangles[2], static_cast<long>(r->BuildMesh(MeshRenderer::Detail::Far).triangleCount()));
    EXPECT_GT(triangles[2], 0);
    EXPECT_LT(triangles[2], triangles[1]);
    EXPECT_LT(triangles[1], triangles[0]);
}

// Static models merged into one mesh per material show as they would drawn one by one (mirrored ones
// too), culled and coarsened member by member, with no work on the CPU each frame; one that moves anyway
// shows where it went.
TEST_P(RendererGlTest, StaticModelsMergedLookAsDrawnAlone) {
    AddCamera();
    auto* sky = world().CreateObject("Sky")->AddComponent<platform::SkyMaterial>();
    sky->fogStart = 5.0f;
    sky->fogEnd = 30.0f;
    world().CreateObject("Sun")->AddComponent<platform::Light>();
    std::vector<MeshRenderer*> models;
    const struct {
        glm::vec3 at;
        glm::vec4 color;
        float specular;
    } placed[] = {
        {{-1.2f, 0.6f, 4}, {1, 0, 0, 1}, 0.0f},  {{0.2f, -0.5f, 5}, {0, 1, 0, 1}, 0.0f},
        {{1.4f, 0.8f, 6}, {0, 0, 1, 1}, 0.0f},   {{-0.6f, -1.0f, 9}, {1, 1, 0, 1}, 0.6f},
        {{0.9f, -0.2f, 12}, {1, 0, 1, 1}, 0.6f}, {{30, 0, 5}, {1, 1, 1, 1}, 0.0f},  // beside the view
        {{0, 0, 60}, {1, 1, 1, 1}, 0.0f},                                           // past the fog
    };
    for (const auto& p : placed) {
        MeshRenderer* r = Box(p.at, {0.8f, 0.8f, 0.8f}, p.color, 0.0f);
        r->mesh.shape = ShapeKind::Sphere;
        r->specular = p.specular;
        models.push_back(r);
    }
    models[1]->transform().SetLocalScale({-1, 1, 1});
    const render_test::Png alone = Frame();
    const platform::RenderStats one = engine->renderer().lastStats();
    for (MeshRenderer* r : models) r->isStatic = true;
    const render_test::Png merged = Frame();
    const platform::RenderStats batched = engine->renderer().lastStats();
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::ivec4 a = alone.At(x, y), b = merged.At(x, y);
            for (int c = 0; c < 3; ++c) differing += std::abs(a[c] - b[c]) > 2 ? 1 : 0;
        }
    EXPECT_EQ(differing, 0) << "channels that differ between the merged and the single draws";
    // Each member at the detail it has alone; the one beside the view lies between two shown ones at
    // that detail, so its range is drawn over rather than split.
    EXPECT_EQ(
        batched.triangles,
        one.triangles + static_cast<long>(models[5]->BuildMesh(MeshRenderer::Detail::Far).triangleCount()));
    EXPECT_EQ(batched.culled, one.culled);
    EXPECT_EQ(one.models, 5);
    EXPECT_EQ(batched.models, 5);
    EXPECT_GT(one.streamedVertices, 0) << "small models drawn alone are merged on the CPU every frame";
    EXPECT_EQ(batched.streamedVertices, 0) << "static ones once";
    EXPECT_EQ(batched.drawCalls, 3) << "one draw per material, and the sky";

    models[1]->transform().SetLocalPosition({0, 0, 3});
    const glm::ivec4 middle = Frame().At(kSize / 2, kSize / 2);
    EXPECT_GT(middle.g, middle.r + 40) << "the moved green model shows where it went";
    EXPECT_GT(middle.g, middle.b + 40);
}

// Small models merge into one draw per material, each in its own place and colour (a mirrored one too);
// faded ones merge only with their neighbours in the farthest-first order, so they blend in that order.
TEST_P(RendererGlTest, SmallModelsMergePerMaterialAndFadedOnesKeepTheirOrder) {
    AddCamera();
    Box({-1, 0, 5}, {0.8f, 0.8f, 0.8f}, {1, 0, 0, 1});
    Box({1, 0, 5}, {0.8f, 0.8f, 0.8f}, {0, 1, 0, 1})->transform().SetLocalScale({-1, 1, 1});
    Box({0, 1, 5}, {0.8f, 0.8f, 0.8f}, {0, 0, 1, 1})->specular = 1.0f;  // another material
    Box({0, 0, 10}, {8, 8, 1}, {1, 1, 1, 1});
    const struct {
        float z;
        glm::vec4 color;
        float specular;
    } faded[] = {{8, {1, 0, 0, 1}, 0.25f}, {7, {0, 0, 1, 1}, 1.0f}, {6, {0, 1, 0, 1}, 0.25f}};
    for (const auto& f : faded) {
        MeshRenderer* r = Box({0, 0, f.z}, {0.8f, 0.8f, 0.8f}, f.color);
        r->specular = f.specular;
        r->SetAlpha(0.5f);
    }
    const render_test::Png png = Frame();
    ExpectNear(png.At(21, 32), {255, 0, 0}, 3, "red");
    ExpectNear(png.At(43, 32), {0, 255, 0}, 3, "mirrored green");
    ExpectNear(png.At(32, 21), {0, 0, 255}, 3, "blue");
    ExpectNear(png.At(32, 48), {255, 255, 255}, 3, "white behind");
    // Half red over white, half blue over that, half green over that; merging the two of one material
    // first would leave the blue on top.
    ExpectNear(png.At(32, 32), {64, 159, 96}, 6, "faded ones in order");
    const platform::RenderStats& stats = engine->renderer().lastStats();
    EXPECT_EQ(stats.models, 7);
    EXPECT_EQ(stats.drawCalls, 5) << "two opaque materials, three faded neighbours";
    EXPECT_EQ(stats.streamedVertices, 7 * 24) << "boxes of 24 corners";
}

INSTANTIATE_TEST_SUITE_P(Contexts, RendererGlTest,
                         ::testing::Values(GlContextKind::Core33, GlContextKind::Es30), [](const auto& info) {
                             return info.param == GlContextKind::Es30 ? "Es30" : "Core33";
                         });

}  // namespace
