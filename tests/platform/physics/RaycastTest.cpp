// All-hits ray casts: what a ray down the track meets, and that the world is current when it is cast.
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "tests/platform/physics/PhysicsScene.hpp"

namespace {

using namespace physics_test;
using platform::Collider;

enum class Shape { Box, Sphere, Capsule, Convex };

// Table rows fill these fields by position, so their order matters, and the defaults let a plain
// row stop after the position. The row {"Glass", Shape::Box, {0, 0, 5}, false, true, true, true}
// reads as no trigger, enabled, active and ignoring rays.
struct Placed {
    const char* name;
    Shape shape;
    glm::vec3 position;
    bool trigger = false;
    bool enabled = true;
    bool active = true;
    bool ignoreRaycast = false;
};

// The expected names form a multiset: the order of the hits does not matter, but a collider
// reported twice would fail the comparison.
struct RayCase {
    const char* label;
    std::vector<Placed> colliders;
    std::multiset<std::string> expected;
};

// Builds one table row as an object with a single collider. The shape decides only which component
// is added; the flags are then written through the base pointer, so the four shapes share the same
// set-up.
Collider* Place(PhysicsScene& s, const Placed& p) {
    platform::GameObject* go = s.Object(p.name, p.position);
    go->SetActive(false);  // fields are set before the collider joins the world
    Collider* c = nullptr;
    switch (p.shape) {
        case Shape::Box:
            c = go->AddComponent<platform::BoxCollider>();
            break;
        case Shape::Sphere:
            c = go->AddComponent<platform::SphereCollider>(0.5f);
            break;
        case Shape::Capsule:
            c = go->AddComponent<platform::CapsuleCollider>();
            break;
        // The hull is a tetrahedron with its flat face towards the ray and its tip at local z =
        // 0.5. The line x = y = 0 crosses that face inside its edges, so a hull placed at z = 7 is
        // met at z = 6.5.
        case Shape::Convex: {
            auto* hull = go->AddComponent<platform::ConvexCollider>();
            hull->points = {
                {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, 0.5f, -0.5f}, {0.0f, 0.0f, 0.5f}};
            c = hull;
            break;
        }
    }
    c->isTrigger = p.trigger;
    c->ignoreRaycast = p.ignoreRaycast;
    c->SetEnabled(p.enabled);
    // Activation comes last, so the collider joins with its flags in place, and a row with active
    // = false leaves its object out of the world.
    go->SetActive(p.active);
    return c;
}

class RaycastTable : public ::testing::TestWithParam<RayCase>, protected PhysicsScene {};

// The fire ray's geometry: from the origin along +z, 11.25 long.
TEST_P(RaycastTable, MeetsExactlyTheCollidersOnItsPath) {
    for (const Placed& p : GetParam().colliders) Place(*this, p);
    // The first cast runs before any step, so colliders just placed must be found without one. The
    // second, after a step, must give the same names, which shows that stepping neither loses nor
    // doubles a collider.
    EXPECT_EQ(HitNames(glm::vec3(0.0f)), GetParam().expected);
    Steps(1);
    EXPECT_EQ(HitNames(glm::vec3(0.0f)), GetParam().expected) << "after a step";
}

// With a half size of 0.5, "Near" at z = 11.5 begins at 11.0, inside the length of 11.25, while
// "Far" at z = 12 begins at 11.5 and is out of reach. "Side" spans x from 0.7 to 1.7 and the
// lowest point of "Above" is y = 0.6, so both clear the ray. The lambda turns each label into the
// test's name, so labels must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTable,
    ::testing::Values(RayCase{"Nothing", {}, {}},
                      RayCase{"OneBox", {{"Box", Shape::Box, {0, 0, 5}}}, {"Box"}},
                      RayCase{"ThreeOnThePathOneATrigger",
                              {{"Box", Shape::Box, {0, 0, 3}},
                               {"Gem", Shape::Sphere, {0, 0, 6}, true},
                               {"Pillar", Shape::Capsule, {0, 0, 9}}},
                              {"Box", "Gem", "Pillar"}},
                      RayCase{"TriggerDisabledAndBeyondTheLength",
                              {{"Gem", Shape::Sphere, {0, 0, 4}, true},
                               {"Off", Shape::Box, {0, 0, 6}, false, false},
                               {"Far", Shape::Box, {0, 0, 12}}},
                              {"Gem"}},
                      RayCase{"JustWithinTheLength", {{"Near", Shape::Box, {0, 0, 11.5f}}}, {"Near"}},
                      RayCase{"InactiveAndIgnoringRays",
                              {{"Hidden", Shape::Box, {0, 0, 3}, false, true, false},
                               {"Glass", Shape::Box, {0, 0, 5}, false, true, true, true}},
                              {}},
                      RayCase{"BesideThePath",
                              {{"Side", Shape::Box, {1.2f, 0, 5}}, {"Above", Shape::Sphere, {0, 1.1f, 7}}},
                              {}},
                      RayCase{"ConvexHull", {{"Shard", Shape::Convex, {0, 0, 7}}}, {"Shard"}}),
    [](const auto& info) { return std::string(info.param.label); });

class RaycastTest : public ::testing::Test, protected PhysicsScene {};

TEST_F(RaycastTest, HitCarriesColliderPointNormalAndDistance) {
    platform::BoxCollider* box = Box("Box", {0, 0, 5});
    const auto hits = physics().RaycastAll({0, 0, 0}, {0, 0, 2}, 11.25f);  // direction need not be unit
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[0].gameObject, &box->gameObject());
    // The box is 1 deep around z = 5, so its front face is at 4.5. Measured in multiples of the
    // direction (0, 0, 2) the distance would be 2.25, so this also checks that it comes in world
    // units.
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.z, 4.5f, 1e-3f);
    // The normal points out of the struck face, back towards the ray's origin.
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f);
    // A zero direction points nowhere and a zero length reaches nothing. Both must give an empty
    // result, although the box is still in place.
    EXPECT_TRUE(physics().RaycastAll({0, 0, 0}, {0, 0, 0}, 11.25f).empty());
    EXPECT_TRUE(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 0.0f).empty());
}

TEST_F(RaycastTest, SeesTransformsMovedSinceTheLastStep) {
    // Starts beside the ray, spanning x from 2.5 to 3.5, so at first only the child is met.
    platform::BoxCollider* box = Box("Obstacle", {3, 0, 5});
    platform::GameObject* holder = Object("Holder", {0, 0, 0});
    platform::BoxCollider* child = Box("Child", {0, 0, 8});
    // The holder is at the origin, so the child's local and world places are the same here.
    child->gameObject().SetParent(holder);
    Steps(1);
    EXPECT_EQ(HitNames({0, 0, 0}), (std::multiset<std::string>{"Child"}));
    // As a tween would: move the objects between steps, then cast before the next one.
    box->transform().SetPosition({0, 0, 5});
    // Only the parent is moved. The child must follow to (-4, 0, 8) and leave the path, so the
    // answer changes from one name to the other without a step.
    holder->transform().SetPosition({-4, 0, 0});
    EXPECT_EQ(HitNames({0, 0, 0}), (std::multiset<std::string>{"Obstacle"}));
}

TEST_F(RaycastTest, CastsInOneFrameSeeEveryKindOfChangeBetweenThem) {
    // Between casts nothing else runs, so the sync may skip when nothing moved; each change below must
    // still reach the next cast.
    platform::BoxCollider* box = Box("Box", {0, 0, 5});
    platform::GameObject* away = Object("Away", {6, 0, 0});
    EXPECT_EQ(HitNames({0, 0, 0}), (std::multiset<std::string>{"Box"}));
    EXPECT_EQ(HitNames({0, 0, 0}), (std::multiset<std::string>{"Box"}));  // unchanged: same answer
    // Local (0, 0, 5) under a parent at (6, 0, 0) is world (6, 0, 5). The box's own transform
    // values do not change here, so a sync that watched only those would miss the move.
    box->gameObject().SetParent(away);  // keeps its local place, so it moves aside with its parent
    EXPECT_TRUE(HitNames({0, 0, 0}).empty());
    // This sets the world position, so the box returns to the path although its parent stays at x
    // = 6.
    box->transform().SetPosition({0, 0, 5});
    EXPECT_EQ(HitNames({0, 0, 0}), (std::multiset<std::string>{"Box"}));
    // The box now spans only 0.05 above and below its centre, so a ray at y = 0.3 passes over it.
    // At full size it would reach y = 0.5 and be hit.
    box->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
    EXPECT_TRUE(HitNames({0, 0.3f, 0}).empty());
    box->size = {80, 80, 1};
    // The size is assigned as a field, and this call follows to bring the shape up to date. With
    // the scale of 0.1 still applied, 80 x 80 x 1 becomes 8 x 8 x 0.1, which covers y = 0.3.
    box->RefreshShape();
    EXPECT_EQ(HitNames({0, 0.3f, 0}), (std::multiset<std::string>{"Box"}));
    box->SetEnabled(false);
    EXPECT_TRUE(HitNames({0, 0, 0}).empty());
    box->SetEnabled(true);
    EXPECT_EQ(HitNames({0, 0, 0}), (std::multiset<std::string>{"Box"}));
}

TEST_F(RaycastTest, ParentsMovedBetweenCastsCarryTheirCollidersAlong) {
    // More parents than the sync keeps poses for, under one grandparent, so kept poses get evicted too.
    constexpr int kParents = 300;
    // The common grandparent lets one move at the end shift the whole tree.
    platform::GameObject* level = Object("Level", {0, 0, 0});
    std::vector<platform::GameObject*> parents;
    // Parents stand 2 apart and the boxes are 1 wide, so the ray at x = 2i can meet only box i of
    // its row.
    for (int i = 0; i < kParents; ++i) {
        platform::GameObject* parent =
            Object("P" + std::to_string(i), {2.0f * static_cast<float>(i), 10, 0}, level);
        Box("B" + std::to_string(i), {0, 0, 5})->gameObject().SetParent(parent);  // world (2i, 10, 5)
        parents.push_back(parent);
    }
    // Casts one ray per parent at height y and counts those that meet the box of the same index. A
    // box left at an old place, or carried by the wrong parent, lowers the count.
    auto hitsAt = [&](float y) {
        int hits = 0;
        for (int i = 0; i < kParents; ++i)
            hits += static_cast<int>(
                HitNames({2.0f * static_cast<float>(i), y, 0}).count("B" + std::to_string(i)));
        return hits;
    };
    Steps(1);
    EXPECT_EQ(hitsAt(10), kParents);
    // Moves the even parents, 150 of the 300, up to y = 20. Moved and unmoved parents alternate,
    // so a kept pose used for the wrong parent would show in the counts.
    for (int i = 0; i < kParents; i += 2)
        parents[static_cast<std::size_t>(i)]->transform().SetLocalPosition(
            {2.0f * static_cast<float>(i), 20, 0});
    EXPECT_EQ(hitsAt(10), kParents / 2);
    EXPECT_EQ(hitsAt(20), kParents / 2);
    // Neither the parents nor the boxes are touched. The row at 20 must come down to 10 and the
    // row at 10 to 0, so the change has to pass through two levels.
    level->transform().SetPosition({0, -10, 0});
    EXPECT_EQ(hitsAt(0), kParents / 2);
    EXPECT_EQ(hitsAt(10), kParents / 2);
}

TEST_F(RaycastTest, ScaleOfTheObjectAndItsParentsSizesTheShape) {
    // Unscaled, this box spans x from 1 to 2 and misses the ray at x = 0.
    platform::BoxCollider* wide = Box("Wide", {1.5f, 0, 5});
    platform::GameObject* parent = Object("Parent", {0, 0, 8});
    platform::BoxCollider* crate = Box("Crate", {-1.5f, 0, 8});
    // The crate keeps its local place, so it now sits at world z = 16, out of reach until its
    // local position is set below.
    crate->gameObject().SetParent(parent);
    EXPECT_TRUE(HitNames({0, 0, 0}).empty());
    // Scaled by 4 in x, the box spans x from -0.5 to 3.5 and covers the ray.
    wide->transform().SetLocalScale({4, 1, 1});
    // Under a parent scaled 4 the crate sits at x = -1.8 and spans 4 units: it reaches x = 0.2.
    parent->transform().SetLocalScale({4, 4, 4});
    // The local z of 0 matters as well: it puts the crate at z = 8 with its front at 6. With the
    // old local z of 8, the parent's scale would carry it to z = 40.
    crate->transform().SetLocalPosition({-0.45f, 0, 0});
    EXPECT_EQ(HitNames({0, 0, 0}), (std::multiset<std::string>{"Crate", "Wide"}));
}

TEST_F(RaycastTest, CollidersLeaveWhenSwitchedOffAndComeBack) {
    platform::BoxCollider* box = Box("Box", {0, 0, 5});
    const std::multiset<std::string> hit{"Box"};
    // The collider leaves in three ways: its component is disabled, its object is deactivated, and
    // at last it is destroyed. The first two must be reversible with the same collider.
    box->SetEnabled(false);
    EXPECT_TRUE(HitNames({0, 0, 0}).empty());
    box->SetEnabled(true);
    EXPECT_EQ(HitNames({0, 0, 0}), hit);
    box->gameObject().SetActive(false);
    EXPECT_TRUE(HitNames({0, 0, 0}).empty());
    box->gameObject().SetActive(true);
    EXPECT_EQ(HitNames({0, 0, 0}), hit);
    // A step runs between the destruction and the checks. The count of static colliders then shows
    // that nothing stays behind in the physics world, which an empty cast alone would not prove.
    engine.world().Destroy(box);
    Steps(1);
    EXPECT_TRUE(HitNames({0, 0, 0}).empty());
    EXPECT_EQ(physics().staticCount(), 0u);
}

TEST_F(RaycastTest, MeetsSimulatedBodiesWhereTheyFell) {
    // The ball starts wholly above the ray, so the first cast finds nothing. After the fall its
    // centre is within a few hundredths of y = 0, and the cast must use that simulated place.
    platform::RigidBody* ball = Ball("Ball", {0, 0.6f, 5});
    EXPECT_TRUE(HitNames({0, 0, 0}).empty());
    Steps(20);  // ~0.55 units of fall
    const auto hits = physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 11.25f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, ball->collider());
}

}  // namespace
