// Placed templates marked "buildWhenActive": the game's loads build their root alone and the rest the
// first time the root is active, and that rest equals what a whole build makes; checks build them whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/content/Instantiate.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/Linker.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/Recorder.hpp"
#include "tests/support/SameTree.hpp"
#include "tests/support/TempDir.hpp"

using platform::GameObject;
using platform::MarkedChildren;
using platform::TemplateBuild;
using testing_support::Linker;
using testing_support::Log;
using testing_support::Recorder;
using testing_support::TempDir;

namespace {

// A room: a recorder on its root, a placed template and references to the scene's roots, to the room's
// own root and inside it.
const char* kRoom = R"({"name": "Room", "active": false,
  "components": [{"type": "Recorder", "fields": {"tag": "room"}}],
  "children": [
    {"name": "Inside", "components": [
      {"type": "Recorder", "fields": {"tag": "inside"}},
      {"type": "Linker", "fields": {"target": "..", "recorder": "/Other", "list": ["../Pair/Right", "."]}}]},
    {"template": "Templates/Pair", "overrides": {"Right": {"Recorder": {"tag": "pair-right"}}}}]})";
// The room's placement of this template gives Right the tag "pair-right" in place of "right", so
// seeing "pair-right" later shows that the override was applied too.
const char* kPair = R"({"name": "Pair", "children": [
  {"name": "Right", "components": [{"type": "Recorder", "fields": {"tag": "right"}}]}]})";
// Other has to be a root with a Recorder, because each room's Linker names it as "/Other". A and B
// are marked and Whole is not, and all three start inactive because the template's root does.
const char* kScene = R"({"objects": [
  {"name": "Other", "components": [{"type": "Recorder", "fields": {"tag": "other"}}]},
  {"name": "Rooms", "children": [
    {"template": "Templates/Room", "name": "A", "buildWhenActive": true},
    {"template": "Templates/Room", "name": "B", "buildWhenActive": true, "position": [0, 0, 9]},
    {"template": "Templates/Room", "name": "Whole"}]}]})";

// Loads through the world go by way of the scene builder set here, while the tests also call
// BuildSceneFile directly on staging scenes to get a build to compare with or a list of errors.
struct DeferredChildren : ::testing::Test {
    TempDir dir;
    platform::World world;
    Log log;
    std::string file;
    void SetUp() override {
        Recorder::log = &log;
        dir.Write("Templates/Room.template.json", kRoom);
        dir.Write("Templates/Pair.template.json", kPair);
        // The returned path is kept because BuildSceneFile takes the file itself, where the
        // world's loads take the name "Scenes/Rooms".
        file = dir.Write("Scenes/Rooms.scene.json", kScene);
        world.SetSceneBuilder(
            [this](platform::Scene& s) { return platform::BuildSceneFromContent(s, dir.str()); });
    }
    // The log is declared after the world, so it is destroyed first. Clearing the static pointer
    // here keeps recorders that go down with the world from reaching a dead log.
    void TearDown() override { Recorder::log = nullptr; }
    // Counts exact matches of "tag.event", so "room.OnEnable" is not mixed up with another tag's
    // entry.
    int Written(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

TEST_F(DeferredChildren, OnlyTheRootActivatedIsBuiltAndItEqualsAWholeBuild) {
    // Twice: the first load reads every template from JSON, the second places prototypes.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        platform::Scene* s = world.LoadSceneNow("Scenes/Rooms");
        ASSERT_NE(s, nullptr);
        GameObject* a = s->Find("Rooms/A");
        GameObject* b = s->Find("Rooms/B");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->childCount(), 0u);
        EXPECT_NE(a->pendingChildren(), nullptr);
        ASSERT_NE(a->GetComponent<Recorder>(), nullptr) << "the root stands with its own components";
        EXPECT_EQ(a->GetComponent<Recorder>()->tag, "room");
        EXPECT_EQ(b->transform().localPosition().z, 9.0f) << "the placement's own values apply";
        ASSERT_EQ(s->Find("Rooms/Whole")->childCount(), 2u) << "an unmarked placement is built whole";

        // Drops what the load wrote, so the counts below cover the activation alone.
        log.clear();
        a->SetActive(true);
        ASSERT_EQ(a->childCount(), 2u);
        EXPECT_EQ(a->pendingChildren(), nullptr);
        EXPECT_EQ(Written("inside.OnEnable"), 1);
        EXPECT_EQ(Written("pair-right.OnEnable"), 1);
        EXPECT_EQ(Written("room.OnEnable"), 1);
        const auto* linker = a->Find("Inside")->GetComponent<Linker>();
        // The three reference forms must resolve in the later build as in a whole one: ".." from
        // Inside is A itself, "/Other" starts at the scene's roots, and "../Pair/Right" goes
        // through a sibling placed from another template.
        EXPECT_EQ(linker->target.Get(), a);
        EXPECT_EQ(linker->recorder.Get(), s->Find("Other")->GetComponent<Recorder>());
        ASSERT_EQ(linker->list.size(), 2u);
        EXPECT_EQ(linker->list[0].Get(), a->Find("Pair/Right"));
        EXPECT_EQ(b->childCount(), 0u) << "a root never active is never built";

        // A second activation finds nothing pending, so the count must stay at 2 and not grow to
        // 4.
        a->SetActive(false);
        a->SetActive(true);
        EXPECT_EQ(a->childCount(), 2u) << "built once";

        // What a whole build (a check's) makes at the same place.
        auto whole = platform::Scene::MakeStaging(world);
        ASSERT_TRUE(platform::BuildSceneFile(*whole, file, dir.str()).empty());
        GameObject* wholeA = whole->Find("Rooms/A");
        ASSERT_EQ(wholeA->childCount(), 2u);
        EXPECT_EQ(wholeA->pendingChildren(), nullptr);
        wholeA->SetActive(true);  // the flag itself is compared too
        int compared = 0;
        testing_support::ExpectSameTree(*a, *wholeA, compared);
        // Four objects: A, Inside, Pair and Pair/Right. The count guards against a comparison that
        // passes because it stopped early.
        EXPECT_EQ(compared, 4);

        // The next pass loads the same scene name, so this one is unloaded first and the world
        // stepped once.
        ASSERT_NE(world.UnloadSceneAsync("Scenes/Rooms"), nullptr);
        world.Step(0.016f);
    }
}

TEST_F(DeferredChildren, ACopyOfAnUnbuiltRootBuildsItsOwnChildren) {
    platform::Scene* s = world.LoadSceneNow("Scenes/Rooms");
    GameObject* copy = platform::Instantiate(*s->Find("Rooms/B"), s->Find("Rooms"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->childCount(), 0u);
    // Builds without activating anything: the copy carries its own pending children, and its
    // Linker's ".." must lead to the copy, not to B.
    copy->BuildPendingChildren();
    EXPECT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(s->Find("Rooms/B")->childCount(), 0u);
    EXPECT_EQ(copy->Find("Inside")->GetComponent<Linker>()->target.Get(), copy);
}

TEST_F(DeferredChildren, AFaultInTheLaterBuildIsToldAndLeavesTheRootEmpty) {
    platform::Scene* s = world.LoadSceneNow("Scenes/Rooms");
    ASSERT_NE(s, nullptr);
    // The room's file changed after the load; the later build reads the parse the load kept, so break
    // the template it places instead.
    dir.Write("Templates/Pair.template.json", R"({"name": "Pair", "children": [
      {"name": "Right", "components": [{"type": "Recorder", "fields": {"tagg": "right"}}]}]})");
    // Capturing starts before the activation, since SetActive returns no errors and the log is
    // where the fault shows.
    testing_support::LogCapture logs;
    GameObject* a = s->Find("Rooms/A");
    a->SetActive(true);
    // Inside has no fault of its own, yet it is absent too: the later build adds all the children
    // or none.
    EXPECT_EQ(a->childCount(), 0u);
    EXPECT_TRUE(
        logs.Contains("Templates/Pair.template.json: object 'Rooms/A/Pair/Right', component "
                      "'Recorder', field 'tagg': unknown field"));
    // The failed build does not stop the activation itself.
    EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(DeferredChildren, ChecksBuildMarkedPlacementsWholeAndTheFlagIsChecked) {
    auto whole = platform::Scene::MakeStaging(world);
    // Without the last two arguments, marked placements are built at once, so B has its children
    // while still inactive.
    ASSERT_TRUE(platform::BuildSceneFile(*whole, file, dir.str()).empty());
    EXPECT_EQ(whole->Find("Rooms/B")->childCount(), 2u);

    // Other is there so that the room's "/Other" reference resolves, leaving the flag as the
    // single error.
    const std::string bad = dir.Write("Scenes/Bad.scene.json",
                                      R"({"objects": [{"name": "Other", "components": [{"type": "Recorder"}]},
      {"template": "Templates/Room", "buildWhenActive": "yes"}]})");
    for (auto marked : {MarkedChildren::BuildNow, MarkedChildren::WhenActive}) {
        auto s = platform::Scene::MakeStaging(world);
        const auto errors =
            platform::BuildSceneFile(*s, bad, dir.str(), TemplateBuild::FromPrototypes, marked);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString(), bad + ": buildWhenActive must be true or false");
    }
    // A placement that adds children or overrides inside the template cannot wait: built whole.
    const std::string adds = dir.Write(
        "Scenes/Adds.scene.json", R"({"objects": [{"name": "Other", "components": [{"type": "Recorder"}]},
      {"template": "Templates/Room", "name": "Adds", "buildWhenActive": true, "children": [{"name": "Extra"}]},
      {"template": "Templates/Room", "name": "Deep", "buildWhenActive": true,
       "overrides": {"Pair/Right": {"Recorder": {"tag": "deep"}}}}]})");
    auto s = platform::Scene::MakeStaging(world);
    // WhenActive is passed explicitly, as the default would build these whole anyway and prove
    // nothing.
    ASSERT_TRUE(platform::BuildSceneFile(*s, adds, dir.str(), TemplateBuild::FromPrototypes,
                                         MarkedChildren::WhenActive)
                    .empty());
    // Inside and Pair from the template, plus Extra from the placement.
    EXPECT_EQ(s->Find("Adds")->childCount(), 3u);
    // Three tags compete for this field: "right" from Pair, "pair-right" from Room and "deep" from
    // the scene. The outermost placement wins.
    EXPECT_EQ(s->Find("Deep/Pair/Right")->GetComponent<Recorder>()->tag, "deep");
}

}  // namespace
