// Physics components as designers write them in scene files: fields load, copies keep them, and the
// built scene behaves (a ray meets the track, a prepared fragment set comes to life).
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/Demolition.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Pillar and Shard lie on the +z axis through the origin, at z 4 and 8. Shard's scale of 2
// stretches its depth from 0.2 to 0.4. Crate's box spans y 5.0 to 5.5 because of its centre
// offset; without the offset it would end at 5.25 and a ray at 5.4 would miss it. The children of
// Fragments carry no components, so whatever the tests find on them was added by Initialise.
constexpr const char* kScene = R"({"objects": [
  {"name": "Track", "children": [
    {"name": "Pillar", "position": [0, 0, 4], "components": [
      {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 3, "axis": "Z", "isTrigger": true}}]},
    {"name": "Shard", "position": [0, 0, 8], "scale": [2, 2, 2], "components": [
      {"type": "ConvexCollider", "fields": {"points": [[-0.2, -0.2, 0], [0.2, -0.2, 0], [0, 0.2, 0], [0, 0, 0.2]]}}]},
    {"name": "Crate", "position": [0, 5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5], "center": [0, 0.25, 0]}},
      {"type": "RigidBody", "fields": {"mass": 3, "useGravity": false, "drag": 0.5}}]}
  ]},
  {"name": "Fragments", "active": false, "components": [
    {"type": "FragmentRoot", "fields": {"pieceMass": 0.5, "pieceSize": [0.1, 0.1, 0.1], "fadeDelay": 0.2, "fadeTime": 0.3}},
    {"type": "FragmentExplosion", "fields": {"force": 4, "radius": 1.5, "upwardBias": 0.25}}],
   "children": [{"name": "A", "position": [0.2, 0, 0]}, {"name": "B", "position": [-0.2, 0, 0]}]}
]})";

class PhysicsSceneFileTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Content is read from the same temporary directory that SetUp writes to, so `dir` must be
    // declared before the engine.
    platform::Engine engine{
        platform::EngineConfig{.headless = true, .dataDir = dir.str(), .contentDir = dir.str()}};

    void SetUp() override {
        // The file has to exist before the load, and its name before ".scene.json" is the name
        // given to LoadSceneNow. A failed assertion here keeps the test body from running.
        dir.Write("Physics.scene.json", kScene);
        ASSERT_NE(engine.world().LoadSceneNow("Physics"), nullptr);
    }
    // Paths run from a root object down: "/Track/Pillar" is the child Pillar of Track.
    platform::GameObject& Find(const char* path) {
        platform::GameObject* go = engine.world().FindObject(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
};

TEST_F(PhysicsSceneFileTest, FieldsLoadAndTheRayMeetsTheTrack) {
    auto* pillar = Find("/Track/Pillar").GetComponent<platform::CapsuleCollider>();
    ASSERT_NE(pillar, nullptr);
    EXPECT_EQ(pillar->axis, platform::CapsuleCollider::Axis::Z);
    EXPECT_TRUE(pillar->isTrigger);
    EXPECT_EQ(Find("/Track/Shard").GetComponent<platform::ConvexCollider>()->points.size(), 4u);
    auto* crate = Find("/Track/Crate").GetComponent<platform::RigidBody>();
    EXPECT_EQ(crate->mass, 3.0f);
    EXPECT_FALSE(crate->useGravity);
    // Pillar is a trigger and is still expected among the hits. The length 11.25 reaches past
    // Shard at z 8, while Crate at y 5 is far off this line.
    const auto hits = engine.physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 11.25f);
    std::multiset<std::string> names;
    for (const auto& h : hits) names.insert(h.gameObject->name());
    EXPECT_EQ(names, (std::multiset<std::string>{"Pillar", "Shard"}));
    // The crate's box sits 0.25 above its origin (centre), scaled by nothing: a ray at y = 5.4 meets it.
    EXPECT_EQ(engine.physics().RaycastAll({0, 5.4f, -5}, {0, 0, 1}, 10).size(), 1u);
    // One step under gravity would already lower the crate, so the exact comparison with 5.0 is
    // enough to show that useGravity was loaded as false.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(crate->transform().position().y, 5.0f) << "no gravity for this body";
}

TEST_F(PhysicsSceneFileTest, PreparedSetAndItsCopyComeToLife) {
    platform::GameObject& set = Find("/Fragments");
    // Copied while the set is still inactive and not initialised, so the copy has just the loaded
    // fields and bare children, and must build its own bodies below.
    platform::GameObject* copy = platform::Instantiate(set, nullptr);
    ASSERT_NE(copy, nullptr);
    for (platform::GameObject* s : {&set, copy}) {
        s->SetActive(true);
        s->GetComponent<platform::FragmentRoot>()->Initialise();
        // Zero delay pushes at once, so the velocities can be read without a Step.
        s->GetComponent<platform::FragmentExplosion>()->Explode(0.0f);
        for (std::size_t i = 0; i < s->childCount(); ++i) {
            auto* rb = s->GetChild(i)->GetComponent<platform::RigidBody>();
            ASSERT_NE(rb, nullptr);
            EXPECT_EQ(rb->mass, 0.5f);
            EXPECT_GT(glm::length(rb->velocity()), 1.0f) << "pushed by the explosion";
            // The scene file gives 0.3 to the FragmentRoot alone; Initialise hands it on to each
            // piece, as it does the mass of 0.5.
            EXPECT_EQ(s->GetChild(i)->GetComponent<platform::FragmentPiece>()->fadeTime, 0.3f);
        }
    }
    // Read from the copy, to show that Instantiate carried the loaded value over.
    EXPECT_EQ(copy->GetComponent<platform::FragmentExplosion>()->upwardBias, 0.25f);
}

}  // namespace
