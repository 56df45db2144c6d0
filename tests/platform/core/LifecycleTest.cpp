// Component lifecycle order through the frame loop: activation, mid-frame switches, destroy, late adds.
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/Recorder.hpp"

using platform::GameObject;
using platform::World;
using testing_support::Log;
using testing_support::Recorder;

namespace {

// Drives a world frame by frame and compares the exact sequence of callbacks that Recorder
// components write to a shared log. A test builds objects, steps the world, and takes the log
// after each stage, so each expectation covers only what happened since the last take. The log
// pointer is shared by all recorders, so it is attached before a test body and detached after it.
// The last test stands apart from the fixture and checks which components the frame loop visits.
struct LifecycleTest : ::testing::Test {
    World world;
    Log log;
    platform::Scene* scene = nullptr;
    void SetUp() override {
        Recorder::log = &log;
        scene = world.CreateScene("Test");
    }
    // Members are destroyed in reverse order, so the log goes before the world. Detaching here
    // keeps the world's own teardown from writing to a dead log.
    void TearDown() override { Recorder::log = nullptr; }
    Recorder* Add(GameObject* o, const char* tag) { return o->AddComponent<Recorder>(tag); }
    // Returns the events so far and leaves the log empty for the next stage.
    Log Take() { return std::exchange(log, {}); }
};

TEST_F(LifecycleTest, AddedToActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* o = scene->CreateRoot("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Log{"R.Awake", "R.OnEnable"}));
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(Take(), (Log{"R.Start", "R.Update", "R.Update"}));
}

TEST_F(LifecycleTest, InactiveParentDelaysAwakeUntilActivation) {
    GameObject* parent = scene->CreateRoot("P");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("C", parent);
    Add(parent, "P");
    Add(child, "C");
    world.Step(0.016f);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    // Activation goes parent first, and each object finishes Awake and OnEnable before its child
    // begins.
    EXPECT_EQ(Take(), (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Log{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by the parent; only its effective state changed.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DeactivatedMidFrameMissesLaterUpdatesOfThatFrame) {
    GameObject* a = scene->CreateRoot("A");
    GameObject* b = scene->CreateRoot("B");
    Recorder* ra = Add(a, "A");
    Add(b, "B");
    world.Step(0.016f);
    Take();
    bool once = true;
    ra->onUpdate = [&](Recorder&) {
        // The callback runs in every frame, so the flag limits the switch to the first one.
        // Otherwise B would be turned off again in the last step.
        if (std::exchange(once, false)) b->SetActive(false);
    };
    world.Step(0.016f);
    // A updates before B, and B is disabled at once, so its turn in the same frame is skipped.
    EXPECT_EQ(Take(), (Log{"A.Update", "B.OnDisable"}));
    b->SetActive(true);
    world.Step(0.016f);
    // Started once already: a re-enable does not start again.
    EXPECT_EQ(Take(), (Log{"B.OnEnable", "A.Update", "B.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = scene->CreateRoot("A");
    GameObject* child = world.CreateObject("Child", a);
    Recorder* ra = Add(a, "A");
    Add(child, "C");
    world.Step(0.016f);
    Take();
    // The raw pointers dangle once the step has deleted the objects, so only handles taken
    // beforehand can be asked afterwards.
    platform::Ref<GameObject> handle(a);
    platform::Ref<GameObject> childHandle(child);
    ra->onUpdate = [&](Recorder&) { world.Destroy(a); };
    world.Step(0.016f);
    // C gets no Update although deletion waits for the end of the frame. Both objects are disabled
    // before either is destroyed, parent first each time.
    EXPECT_EQ(Take(), (Log{"A.Update", "A.OnDisable", "C.OnDisable", "A.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(childHandle.IsValid());
    EXPECT_EQ(scene->rootCount(), 0u);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* a = scene->CreateRoot("A");
    Recorder* ra = Add(a, "A");
    world.Step(0.016f);
    Take();
    bool once = true;
    ra->onUpdate = [&](Recorder&) {
        if (std::exchange(once, false)) a->AddComponent<Recorder>("late");
    };
    world.Step(0.016f);
    EXPECT_EQ(Take(), (Log{"A.Update", "late.Awake", "late.OnEnable"}));
    world.Step(0.016f);
    // Pending starts run ahead of the frame's updates, so late.Start comes even before A.Update.
    EXPECT_EQ(Take(), (Log{"late.Start", "A.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakenedButNotEnabled) {
    GameObject* o = scene->CreateRoot("A");
    o->SetActive(false);
    Recorder* r = Add(o, "R");
    // Disabled while the object is still inactive, so that activation finds the component already
    // off.
    r->SetEnabled(false);
    o->SetActive(true);
    EXPECT_EQ(Take(), (Log{"R.Awake"}));
    r->SetEnabled(true);
    world.Step(0.016f);
    // OnEnable comes from SetEnabled itself; Start, held back until now, and Update come from the
    // step.
    EXPECT_EQ(Take(), (Log{"R.OnEnable", "R.Start", "R.Update"}));
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject* o = scene->CreateRoot("A");
    Recorder* r = Add(o, "R");
    world.Step(0.016f);
    Take();
    world.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // pending components are no longer found
    world.Step(0.016f);
    EXPECT_EQ(Take(), (Log{"R.OnDisable", "R.OnDestroy"}));
    EXPECT_EQ(o->componentCount(), 0u);
}

TEST_F(LifecycleTest, WorldTeardownDisablesAndDestroysEverything) {
    // A separate world on the heap can be destroyed while the log is still attached, which the
    // fixture's world cannot.
    auto w = std::make_unique<World>();
    auto* s = w->CreateScene("S");
    Add(s->CreateRoot("A"), "A");
    Take();
    w.reset();
    EXPECT_EQ(Take(), (Log{"A.OnDisable", "A.OnDestroy"}));
}

}  // namespace

namespace {

class NoFrameCalls : public platform::Component {};
class HiddenUpdate : public platform::Component {
    int calls = 0;

protected:
    // Protected, so a check for the override made from outside the class could miss it.
    void Update() override { ++calls; }

public:
    int count() const { return calls; }
};

TEST(FrameWalk, OnlyComponentsThatOverrideUpdateAreWalked) {
    World world;
    auto* o = world.CreateScene("S")->CreateRoot("A");
    o->AddComponent<NoFrameCalls>();
    auto* hidden = o->AddComponent<HiddenUpdate>();
    o->AddComponent<Recorder>();
    world.Step(0.016f);
    // Three components were added, but NoFrameCalls overrides nothing, leaving HiddenUpdate and
    // Recorder.
    EXPECT_EQ(world.updatingComponentCount(), 2u);  // the protected override counts
    world.Step(0.016f);
    EXPECT_EQ(hidden->count(), 2);
}

}  // namespace
