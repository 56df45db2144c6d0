// The camera looks along its forward axis (+z unturned) with x to the right and y up on screen, and
// Camera::main picks the marked camera, else the first active one.
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"

namespace {

using platform::Camera;

struct CameraTest : ::testing::Test {
    platform::Engine engine{
        platform::EngineConfig{.headless = true, .dataDir = ::testing::TempDir() + "/camera"}};
    // Bound to the engine above, so the engine must stay declared first: members are initialised
    // in the order of their declaration.
    platform::World& world = engine.world();
    // The scene is created before a test adds its cameras to the world.
    void SetUp() override { world.CreateScene("T"); }
    // Angles are in degrees. Each call adds another camera to the same world, which matters to
    // tests that ask for the main one.
    Camera* AddCamera(const char* name, glm::vec3 position = {}, glm::vec3 euler = {}) {
        auto* o = world.CreateObject(name);
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenAxesFollowTheGamesConvention) {
    // From z = -10 the points at z = 5 are 15 units ahead, and that is the depth expected in p.z.
    // At y = 1 the camera is level with the first point, which therefore lands in the centre,
    // pixel (270, 480).
    Camera* cam = AddCamera("Cam", {0, 1, -10});
    const glm::vec2 screen(540, 960);
    // Screen pixels have a top-left origin: right of the centre is +x, above it is -y.
    const struct {
        glm::vec3 world;
        int right;  // sign of the pixel's offset from the centre in x
        int down;   // and in y
    } cases[] = {
        {{0, 1, 5}, 0, 0}, {{1, 1, 5}, 1, 0}, {{-1, 1, 5}, -1, 0}, {{0, 2, 5}, 0, -1}, {{0, 0, 5}, 0, 1}};
    // Offsets under a thousandth of a pixel count as zero, so rounding does not turn a centred
    // point into a left or right one.
    auto sign = [](float v) { return std::abs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
    for (const auto& c : cases) {
        const glm::vec3 p = cam->WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.z, 15.0f, 1e-4f);
        EXPECT_EQ(sign(p.x - 270.0f), c.right);
        EXPECT_EQ(sign(p.y - 480.0f), c.down);
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, -20}, screen).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, TurnedCamerasLookWhereTheirForwardAxisPoints) {
    const glm::vec2 screen(100, 100);
    const struct {
        glm::vec3 euler;
        // A point 10 units along the turned forward axis, so it must land in the screen's centre
        // at depth 10. A pitch of 30 looks down: (0, -10 sin 30, 10 cos 30) = (0, -5, 8.66).
        glm::vec3 ahead;
    } cases[] = {{{0, 90, 0}, {10, 0, 0}},
                 {{0, -90, 0}, {-10, 0, 0}},
                 {{30, 0, 0}, {0, -5, 8.660254f}},
                 {{0, 180, 0}, {0, 0, -10}}};
    for (const auto& c : cases) {
        Camera* cam = AddCamera("Turned", {}, c.euler);
        const glm::vec3 p = cam->WorldToScreenPoint(c.ahead, screen);
        EXPECT_NEAR(p.x, 50.0f, 1e-2f);
        EXPECT_NEAR(p.y, 50.0f, 1e-2f);
        EXPECT_NEAR(p.z, 10.0f, 1e-3f);
        // Leaves no earlier camera active when the next one is added.
        cam->gameObject().SetActive(false);
    }
}

TEST_F(CameraTest, DepthRunsFromNearToFarPlane) {
    Camera* cam = AddCamera("Cam");
    cam->nearClip = 0.5f;
    cam->farClip = 50.0f;
    const glm::mat4 proj = cam->ProjectionMatrix(1.0f);
    // Applies the projection to a point straight ahead and divides by w, as the GPU does. No view
    // matrix is needed, since the camera is unturned at the origin.
    const auto depth = [&](float z) {
        const glm::vec4 c = proj * glm::vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    // The near plane maps to -1 and the far plane to 1, OpenGL's depth range. The last check adds
    // that depth grows with distance between them.
    EXPECT_NEAR(depth(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(50.0f), 1.0f, 1e-4f);
    EXPECT_LT(depth(5.0f), depth(6.0f));
}

TEST_F(CameraTest, MainPrefersTheMarkedActiveCamera) {
    // With no camera in the world the answer is null, so callers have to check it.
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera* a = AddCamera("A");
    Camera* b = AddCamera("B");
    // Both marks are cleared, so the test does not depend on the default.
    a->mainCamera = false;
    b->mainCamera = false;
    EXPECT_EQ(Camera::main(world), a) << "none marked: the first active";
    b->mainCamera = true;
    EXPECT_EQ(Camera::main(world), b);
    // A mark counts only while its camera is active, so the choice falls back to the unmarked one.
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(world), a);
    // A disabled component is passed over just like an inactive object, and with both out the
    // answer is null again.
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
