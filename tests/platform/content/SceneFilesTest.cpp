// Scene files: loading builds fresh objects each time, unloads finish a frame later, surviving objects
// stay, references and templates resolve; broken files name file, object, component and field.
#include <gtest/gtest.h>

#include "platform/content/Instantiate.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/Linker.hpp"
#include "tests/support/Recorder.hpp"
#include "tests/support/TempDir.hpp"

using platform::GameObject;
using platform::World;
using testing_support::Linker;
using testing_support::Recorder;
using testing_support::TempDir;

namespace {

const char* kLevel = R"({
  "objects": [
    { "name": "Holder", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
      "components": [
        { "type": "Linker", "fields": {
            "target": "Child/Leaf", "recorder": "/Other", "list": ["Child", "/Other", "."],
            "speed": 2.5, "count": 7, "flag": true, "label": "hé", "offset": [1, 0, -1],
            "color": "#ff800080", "mode": "Fast" } } ],
      "children": [ { "name": "Child", "children": [ { "name": "Leaf", "active": false } ] } ] },
    { "name": "Other", "components": [ { "type": "Recorder", "fields": { "tag": "other" } } ] },
    { "template": "Templates/Pair", "name": "PairA", "position": [0, 0, 9],
      "overrides": { "Right": { "active": false, "Recorder": { "tag": "right-a" } } } }
  ]
})";

const char* kPairTemplate = R"({
  "name": "Pair",
  "components": [ { "type": "Linker", "fields": { "target": "Right", "recorder": "Right" } } ],
  "children": [ { "name": "Right", "components": [ { "type": "Recorder", "fields": { "tag": "right" } } ] } ]
})";

struct SceneFiles : ::testing::Test {
    TempDir dir;
    World world;
    void SetUp() override {
        dir.Write("Scenes/Level.scene.json", kLevel);
        dir.Write("Templates/Pair.template.json", kPairTemplate);
        world.SetSceneBuilder(
            [this](platform::Scene& s) { return platform::BuildSceneFromContent(s, dir.str()); });
    }
};

TEST_F(SceneFiles, FieldsReferencesAndTemplatesResolve) {
    platform::Scene* s = world.LoadSceneNow("Scenes/Level");
    ASSERT_NE(s, nullptr);
    GameObject* holder = s->Find("Holder");
    auto* l = holder->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->target.Get(), s->Find("Holder/Child/Leaf"));
    EXPECT_EQ(l->recorder.Get(), s->Find("Other")->GetComponent<Recorder>());
    ASSERT_EQ(l->list.size(), 3u);
    EXPECT_EQ(l->list[2].Get(), holder);
    EXPECT_FLOAT_EQ(l->speed, 2.5f);
    EXPECT_EQ(l->count, 7);
    EXPECT_TRUE(l->flag);
    EXPECT_EQ(l->label, "hé");
    EXPECT_FLOAT_EQ(l->color.g, 128.0f / 255.0f);
    EXPECT_EQ(l->mode, 1);
    EXPECT_FLOAT_EQ(holder->transform().localScale().x, 2.0f);
    EXPECT_FALSE(s->Find("Holder/Child/Leaf")->activeSelf());

    GameObject* pair = s->Find("PairA");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->transform().localPosition().z, 9.0f);
    EXPECT_EQ(pair->GetComponent<Linker>()->target.Get(), pair->Find("Right"));
    EXPECT_EQ(pair->Find("Right")->GetComponent<Recorder>()->tag, "right-a");
    EXPECT_FALSE(pair->Find("Right")->activeSelf());
}

TEST_F(SceneFiles, EachLoadBuildsFreshObjectsAndUnloadFinishesOnALaterFrame) {
    world.LoadSceneAdditive("Scenes/Level");
    EXPECT_EQ(world.sceneCount(), 0);  // loads happen at the start of the next frame
    world.Step(0.016f);
    ASSERT_EQ(world.sceneCount(), 1);
    platform::Ref<GameObject> first(world.GetScene(0)->Find("Holder"));
    GameObject* keeper = world.GetScene(0)->Find("Other");
    keeper->DontDestroyOnLoad();

    auto unload = world.UnloadSceneAsync("Scenes/Level");
    ASSERT_NE(unload, nullptr);
    world.LoadSceneAdditive("Scenes/Level");
    EXPECT_FALSE(unload->isDone);
    EXPECT_EQ(world.sceneCount(), 1);
    EXPECT_TRUE(first.IsValid());
    world.Step(0.016f);
    EXPECT_TRUE(unload->isDone);
    EXPECT_FALSE(first.IsValid());  // the old copy went before the new one was built
    ASSERT_EQ(world.sceneCount(), 1);
    EXPECT_NE(world.GetScene(0)->Find("Holder"), nullptr);
    EXPECT_EQ(world.persistentScene().Find("Other"), keeper);
    EXPECT_EQ(world.UnloadSceneAsync("Scenes/Nothing"), nullptr);
}

TEST_F(SceneFiles, UnsafeSceneNamesAreRefused) {
    for (const char* name : {"../etc/passwd", "/abs/path", "Scenes/../../x", "a\\b", ""})
        EXPECT_EQ(world.LoadSceneNow(name), nullptr) << name;
}

TEST_F(SceneFiles, CopiesGetFreshComponentsAndInternalReferencesFollow) {
    platform::Scene* s = world.LoadSceneNow("Scenes/Level");
    GameObject* pair = s->Find("PairA");
    GameObject* holder = s->Find("Holder");
    GameObject* copy = platform::Instantiate(*pair, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    auto* l = copy->GetComponent<Linker>();
    EXPECT_NE(l, pair->GetComponent<Linker>());
    EXPECT_EQ(l->target.Get(), copy->Find("Right"));
    EXPECT_EQ(l->recorder.Get(), copy->Find("Right")->GetComponent<Recorder>());
    // A reference leaving the copied subtree keeps its target.
    GameObject* holderCopy = platform::Instantiate(*holder, nullptr);
    EXPECT_EQ(holderCopy->GetComponent<Linker>()->recorder.Get(), s->Find("Other")->GetComponent<Recorder>());
    EXPECT_EQ(holderCopy->GetComponent<Linker>()->target.Get(), holderCopy->Find("Child/Leaf"));
}

struct BadFile {
    const char* name;
    const char* json;
    const char* expectInMessage;
};

const BadFile kBadFiles[] = {
    {"bad json", R"({"objects": [ {"name": "A",, } ]})", "bad JSON at line 1"},
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "object 'A', component 'Nope': unknown component type 'Nope'"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"sped": 1}}]}]})",
     "object 'A', component 'Linker', field 'sped': unknown field"},
    {"mistyped field",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": "x"}}]}]})",
     "field 'count': expected an integer"},
    {"bad enum",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"mode": "Slowest"}}]}]})",
     "field 'mode': expected one of Slow, Fast"},
    {"dangling reference",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "fields": {"target": "../Missing"}}]}]}]})",
     "object 'A/B', component 'Linker', field 'target': reference path '../Missing' leads nowhere"},
    {"reference to wrong type",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"recorder": "."}}]}]})",
     "has no Recorder component"},
    {"bad list element",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"list": ["B", 3]}}]}]})",
     "field 'list[1]': expected a path string"},
    {"missing template", R"({"objects": [{"template": "Templates/None"}]})",
     "template 'Templates/None' not found"},
    {"unsafe template name", R"({"objects": [{"template": "../x"}]})", "not a plain relative name"},
    {"bad override path", R"({"objects": [{"template": "Templates/Pair", "overrides": {"Nope": {}}}]})",
     "override path 'Nope' leads nowhere"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
     "object 'A': unknown key 'colour'"},
};

TEST_F(SceneFiles, BrokenFilesAreReportedWithTheirPlace) {
    for (const auto& bad : kBadFiles) {
        const std::string file = dir.Write("Scenes/Bad.scene.json", bad.json);
        const auto errors = platform::ValidateSceneFile(file, dir.str());
        ASSERT_FALSE(errors.empty()) << bad.name;
        const std::string text = errors.front().ToString();
        EXPECT_NE(text.find(file), std::string::npos) << bad.name << ": " << text;
        EXPECT_NE(text.find(bad.expectInMessage), std::string::npos) << bad.name << ": " << text;
        EXPECT_EQ(world.LoadSceneNow("Scenes/Bad"), nullptr) << bad.name;
        EXPECT_EQ(world.sceneCount(), 0) << bad.name;
    }
}

TEST_F(SceneFiles, TemplateCycleIsReportedNotFollowedForever) {
    dir.Write("Templates/Loop.template.json",
              R"({"name": "L", "children": [{"template": "Templates/Loop"}]})");
    const std::string file =
        dir.Write("Scenes/Cycle.scene.json", R"({"objects": [{"template": "Templates/Loop"}]})");
    const auto errors = platform::ValidateSceneFile(file, dir.str());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().ToString().find("nest deeper"), std::string::npos);
}

}  // namespace
