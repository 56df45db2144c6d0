// The one-live-instance rule: first live instance in a world wins, a later one there removes itself, a
// destroyed one counts as absent; each world keeps its own, and Instance() reads the world running now.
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

// Reads the manager the way game code does, from inside its world's frame.
class Reader : public platform::Component {
public:
    Manager* seen = nullptr;
    void Update() override { seen = Manager::Instance(); }
};

TEST(Singleton, EachWorldKeepsItsOwnInstanceAndReadsItWhileItSteps) {
    platform::World a;
    platform::World b;
    auto* rootA = a.CreateScene("S")->CreateRoot("M");
    auto* rootB = b.CreateScene("S")->CreateRoot("M");
    auto* inA = rootA->AddComponent<Manager>();
    auto* inB = rootB->AddComponent<Manager>();
    auto* readerA = rootA->AddComponent<Reader>();
    auto* readerB = rootB->AddComponent<Reader>();
    a.Step(0.016f);
    b.Step(0.016f);
    EXPECT_EQ(rootB->componentCount(), 2u) << "the other world's manager is no duplicate";
    EXPECT_EQ(Manager::In(a), inA);
    EXPECT_EQ(Manager::In(b), inB);
    EXPECT_EQ(readerA->seen, inA);
    EXPECT_EQ(readerB->seen, inB);
    // Two worlds alive and none stepping: nothing is guessed.
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(Singleton, SteppingGuardsNestAndRestoreTheWorldBefore) {
    platform::World a;
    platform::World b;
    auto* inA = a.CreateScene("S")->CreateRoot("M")->AddComponent<Manager>();
    auto* inB = b.CreateScene("S")->CreateRoot("M")->AddComponent<Manager>();
    {
        platform::World::Stepping outer(a);
        EXPECT_EQ(Manager::Instance(), inA);
        {
            platform::World::Stepping inner(b);
            EXPECT_EQ(platform::World::Current(), &b);
            EXPECT_EQ(Manager::Instance(), inB);
        }
        EXPECT_EQ(platform::World::Current(), &a);
        EXPECT_EQ(Manager::Instance(), inA);
    }
    EXPECT_EQ(platform::World::Current(), nullptr);
}

// Between frames the one world alive answers: the one last entered, even after another came and went.
TEST(Singleton, BetweenFramesTheOnlyWorldAliveAnswers) {
    platform::World a;
    auto* inA = a.CreateScene("S")->CreateRoot("M")->AddComponent<Manager>();
    a.Step(0.016f);
    {
        platform::World passing;  // e.g. a scene check's throwaway world
        EXPECT_EQ(Manager::Instance(), nullptr);
    }
    EXPECT_EQ(Manager::Instance(), inA);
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
