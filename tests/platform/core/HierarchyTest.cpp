// Object hierarchy: path lookup, sibling order, reparenting, component queries, transforms.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/Recorder.hpp"

using platform::GameObject;
using platform::World;
using testing_support::Recorder;

namespace {

// Each test gets a fresh world holding one small tree: Root has the children Bg and Text, and Bar
// sits under Bg. The tests change flags, order, parents or transforms and read the result back
// through lookups and queries. The members are initialised in declaration order, and each one uses
// those above it, so the order of these lines matters. The last test needs no tree and checks the
// Euler angle conversion alone.
struct HierarchyTest : ::testing::Test {
    World world;
    platform::Scene* scene = world.CreateScene("H");
    GameObject* root = scene->CreateRoot("Root");
    GameObject* bg = world.CreateObject("Bg", root);
    GameObject* bar = world.CreateObject("Bar", bg);
    GameObject* text = world.CreateObject("Text", root);
};

TEST_F(HierarchyTest, FindsChildrenByPathIncludingInactiveOnes) {
    bg->SetActive(false);
    EXPECT_EQ(root->Find("Bg/Bar"), bar);
    EXPECT_EQ(root->Find("Text"), text);
    // The first step up reaches Bg and the second Root, so the rest of the path is looked up among
    // Root's children.
    EXPECT_EQ(bar->Find("../../Text"), text);
    EXPECT_EQ(root->Find("Bg/Missing"), nullptr);
    EXPECT_EQ(scene->Find("/Root/Bg/Bar"), bar);
    EXPECT_EQ(world.FindObject("/Root/Text"), text);
    EXPECT_EQ(bar->Path(), "Root/Bg/Bar");
}

TEST_F(HierarchyTest, SiblingOrderCanBeChanged) {
    GameObject* third = world.CreateObject("Third", root);
    // Bg holds index 0 and Text index 1, so a new child is appended at 2.
    EXPECT_EQ(third->GetSiblingIndex(), 2);
    third->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), third);
    EXPECT_EQ(bg->GetSiblingIndex(), 1);
    bg->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), bg);
    third->SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(root->GetChild(2), third);
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisables) {
    testing_support::Log log;
    // Set before the component is added, because Awake and OnEnable are recorded during
    // AddComponent.
    Recorder::log = &log;
    bar->AddComponent<Recorder>("bar");
    text->SetActive(false);
    bar->SetParent(text);
    EXPECT_EQ(text->Find("Bar"), bar);
    EXPECT_EQ(bg->childCount(), 0u);
    EXPECT_FALSE(bar->activeInHierarchy());
    // Bar had already woken under the active Bg, so the move adds only OnDisable.
    EXPECT_EQ(log, (testing_support::Log{"bar.Awake", "bar.OnEnable", "bar.OnDisable"}));
    // The fixture's world is destroyed after this local log, so the shared pointer must not be
    // left pointing at it.
    Recorder::log = nullptr;
}

TEST_F(HierarchyTest, ComponentQueriesWithAndWithoutInactive) {
    auto* a = root->AddComponent<Recorder>();
    auto* b = bar->AddComponent<Recorder>();
    auto* c = text->AddComponent<Recorder>();
    bg->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{a, c}));
    // The order is depth first: b lies under Bg, which precedes Text, so it comes before c.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{a, b, c}));
    EXPECT_EQ(bg->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(bg->GetComponentInChildren<Recorder>(true), b);
}

TEST_F(HierarchyTest, WorldTransformsFollowTheParentChain) {
    root->transform().SetLocalPosition({0, 0, 9});
    root->transform().SetLocalEulerAngles({0, 90, 0});
    bg->transform().SetLocalPosition({0, 0, 1});
    // Root's yaw of 90 degrees turns the local offset (0, 0, 1) into (1, 0, 0); adding Root's
    // position (0, 0, 9) gives (1, 0, 9).
    const glm::vec3 p = bg->transform().position();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(p, glm::vec3(1, 0, 9), 1e-5f))) << p.x << "," << p.y << "," << p.z;
    bg->transform().SetPosition({0, 2, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(bg->transform().position(), glm::vec3(0, 2, 0), 1e-5f)));
}

TEST(TransformEuler, DegreesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 100, 5}};
    for (const auto& d : cases) {
        const glm::vec3 back = platform::Transform::QuatToEuler(platform::Transform::EulerToQuat(d));
        const glm::quat q1 = platform::Transform::EulerToQuat(d), q2 = platform::Transform::EulerToQuat(back);
        // The rotations are compared, not the angles, since different angles can describe one
        // rotation, such as 350 and -10 degrees. The absolute value is needed because q and -q are
        // the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << d.x << "," << d.y << "," << d.z;
    }
    // A pure yaw reads back as itself.
    EXPECT_NEAR(platform::Transform::QuatToEuler(platform::Transform::EulerToQuat({0, 45, 0})).y, 45.0f,
                1e-3f);
}

}  // namespace
