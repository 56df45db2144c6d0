// Object handles: a handle whose target is gone reads null even once its slot holds a newer object
// (of its own world or of a later one), copies are new identities, every deleted object gives its slot
// back, and each world keeps its objects in its own table.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/ObjectTable.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

using platform::GameObject;
using platform::ObjectHandle;
using platform::Ref;

class Marker : public platform::Component {};

struct RefTest : ::testing::Test {
    platform::World world;
    platform::Scene* scene = world.CreateScene("Test");

    // Destroyed and really deleted: the frame has ended.
    void Delete(GameObject* o) {
        world.Destroy(o);
        world.EndFrame();
    }
};

TEST_F(RefTest, StaleHandleStaysNullWhenItsSlotIsReused) {
    // Many rounds, so a reused slot is met whichever order free slots are handed out in.
    std::vector<Ref<GameObject>> stale;
    for (int round = 0; round < 64; ++round) {
        GameObject* o = scene->CreateRoot("O");
        stale.emplace_back(o);
        Delete(o);
    }
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 64; ++i) fresh.push_back(scene->CreateRoot("New"));
    for (const auto& h : stale) {
        EXPECT_FALSE(h.IsValid());
        EXPECT_EQ(h.Get(), nullptr);
        EXPECT_FALSE(h.IsEmpty());  // it named something once
    }
    for (GameObject* o : fresh) EXPECT_EQ(Ref<GameObject>(o).Get(), o);
}

TEST_F(RefTest, HandleToAComponentGoesWithTheComponentAndReadsAsItsBase) {
    GameObject* o = scene->CreateRoot("O");
    Ref<Marker> marker = o->AddComponent<Marker>();
    Ref<platform::Component> asBase = marker;
    ObjectHandle untyped = marker;
    EXPECT_EQ(asBase.Get(), marker.Get());
    EXPECT_EQ(untyped.Get(), marker.Get());
    world.Destroy(marker.Get());
    EXPECT_TRUE(marker.IsValid());  // deferred to the end of the frame
    world.EndFrame();
    EXPECT_FALSE(marker.IsValid());
    EXPECT_FALSE(asBase.IsValid());
    EXPECT_FALSE(untyped.IsValid());
    EXPECT_TRUE(Ref<GameObject>(o).IsValid());
}

TEST_F(RefTest, EmptyHandleIsNullAndNotStale) {
    const Ref<GameObject> none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none == Ref<GameObject>(nullptr));
    Ref<GameObject> cleared = scene->CreateRoot("O");
    cleared.Set(nullptr);
    EXPECT_TRUE(cleared.IsEmpty());
}

TEST(ObjectIdentity, ACopyIsANewObjectThatOutlivesTheOriginal) {
    auto original = std::make_unique<platform::Object>();
    auto copy = std::make_unique<platform::Object>(*original);
    const ObjectHandle toOriginal = original.get();
    const ObjectHandle toCopy = copy.get();
    EXPECT_EQ(toCopy.Get(), copy.get());
    EXPECT_FALSE(toOriginal == toCopy);
    // Assignment copies no identity either.
    *copy = *original;
    EXPECT_EQ(toCopy.Get(), copy.get());
    original.reset();
    EXPECT_FALSE(toOriginal.IsValid());
    EXPECT_EQ(toCopy.Get(), copy.get());
}

TEST(ObjectIdentity, EveryDeletedObjectGivesItsSlotBack) {
    platform::World world;
    const platform::ObjectTable& table = world.objects();
    const std::size_t before = table.liveCount();
    platform::Scene* scene = world.CreateScene("S");
    for (int i = 0; i < 50; ++i) {
        GameObject* root = scene->CreateRoot("R");
        world.CreateObject("C", root)->AddComponent<Marker>();
        root->AddComponent<Marker>();
    }
    EXPECT_EQ(table.liveCount(), before + 200);
    world.Destroy(scene->GetRoot(0));
    world.EndFrame();
    EXPECT_EQ(table.liveCount(), before + 196);
}

// Each world's objects live in a table of its own, and a handle names its world: it resolves with no
// world running, on another thread, and never as another world's object.
TEST(ObjectIdentity, EachWorldKeepsItsObjectsInATableOfItsOwn) {
    RL_SKIP_UNLESS(Thread);  // it reads a handle from another thread
    platform::World a;
    platform::World b;
    GameObject* inA = a.CreateScene("A")->CreateRoot("O");
    GameObject* inB = b.CreateScene("B")->CreateRoot("O");
    const std::size_t aBefore = a.objects().liveCount();
    const std::size_t bBefore = b.objects().liveCount();
    // No world runs here (two are alive, no guard is open), yet each component joins its object's world.
    ASSERT_EQ(platform::World::Current(), nullptr);
    Ref<Marker> markerA = inA->AddComponent<Marker>();
    Ref<Marker> markerB = inB->AddComponent<Marker>();
    EXPECT_EQ(a.objects().liveCount(), aBefore + 1);
    EXPECT_EQ(b.objects().liveCount(), bBefore + 1);
    {
        // Under the other world's guard too: whoever runs, the object's own world keeps it.
        platform::World::Stepping inOther(b);
        inA->AddComponent<Marker>();
    }
    EXPECT_EQ(a.objects().liveCount(), aBefore + 2);
    EXPECT_EQ(b.objects().liveCount(), bBefore + 1);

    Marker* fromThread = nullptr;
    std::thread([&] { fromThread = markerA.Get(); }).join();
    EXPECT_EQ(fromThread, markerA.Get());
    EXPECT_EQ(markerB.Get(), inB->GetComponent<Marker>());
}

TEST(ObjectIdentity, AHandleStaysNullAfterItsWorldIsGoneAndItsTableServesAnother) {
    // Worlds come and go; their tables are handed on, so the slots of gone worlds are met again.
    std::vector<Ref<GameObject>> stale;
    for (int round = 0; round < 8; ++round) {
        platform::World gone;
        platform::Scene* s = gone.CreateScene("S");
        for (int i = 0; i < 16; ++i) stale.emplace_back(s->CreateRoot("Old"));
    }
    platform::World now;
    platform::Scene* s = now.CreateScene("S");
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 64; ++i) fresh.push_back(s->CreateRoot("New"));
    for (const auto& h : stale) EXPECT_EQ(h.Get(), nullptr);
    for (GameObject* o : fresh) EXPECT_EQ(Ref<GameObject>(o).Get(), o);
}

}  // namespace
