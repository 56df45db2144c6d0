// The one-live-instance rule: first live instance wins, a later one removes itself, a destroyed
// one counts as absent.
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Singleton.hpp"
#include "platform/core/World.hpp"

namespace {

class Manager : public platform::Component, public platform::Singleton<Manager> {
protected:
    void Awake() override { ClaimInstance(this); }
};

class WholeObjectManager : public platform::Component, public platform::Singleton<WholeObjectManager> {
protected:
    void Awake() override { ClaimInstance(this, platform::DuplicatePolicy::DestroyObject); }
};

TEST(Singleton, SecondInstanceDestroysItselfAndTheFirstStays) {
    platform::World world;
    auto* scene = world.CreateScene("S");
    auto* first = scene->CreateRoot("A")->AddComponent<Manager>();
    auto* secondObject = scene->CreateRoot("B");
    secondObject->AddComponent<Manager>();
    world.Step(0.016f);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(secondObject->componentCount(), 0u);
    EXPECT_EQ(scene->rootCount(), 2u);  // only the component went
}

TEST(Singleton, WholeObjectPolicyRemovesTheDuplicatesObject) {
    platform::World world;
    auto* scene = world.CreateScene("S");
    scene->CreateRoot("A")->AddComponent<WholeObjectManager>();
    scene->CreateRoot("B")->AddComponent<WholeObjectManager>();
    world.Step(0.016f);
    EXPECT_EQ(scene->rootCount(), 1u);
    EXPECT_EQ(scene->GetRoot(0)->name(), "A");
}

TEST(Singleton, InstanceDestroyedWithItsWorldCountsAsAbsent) {
    {
        platform::World world;
        world.CreateScene("S")->CreateRoot("A")->AddComponent<Manager>();
        EXPECT_NE(Manager::Instance(), nullptr);
    }
    EXPECT_EQ(Manager::Instance(), nullptr);
    platform::World again;
    auto* fresh = again.CreateScene("S")->CreateRoot("A")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), fresh);
}

}  // namespace

namespace {

class Survivor : public platform::Component {
protected:
    void Awake() override { gameObject().DontDestroyOnLoad(); }
};

TEST(SceneWake, ARootMovingAwayWhileWakingDoesNotSkipTheNextOne) {
    platform::World world;
    world.SetSceneBuilder([](platform::Scene& s) {
        s.CreateRoot("First")->AddComponent<Survivor>();
        s.CreateRoot("Second")->AddComponent<Manager>();
        return true;
    });
    ASSERT_NE(world.LoadSceneNow("S"), nullptr);
    EXPECT_NE(world.persistentScene().Find("First"), nullptr);
    ASSERT_NE(Manager::Instance(), nullptr);  // Second was woken too
    EXPECT_EQ(Manager::Instance()->gameObject().name(), "Second");
}

}  // namespace
