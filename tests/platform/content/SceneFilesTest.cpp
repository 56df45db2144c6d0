// Scene files: loading builds fresh objects each time, unloads finish a frame later, surviving objects
// stay, references and templates resolve; broken files name file, object, component and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The paths take three forms: "Child/Leaf" starts at the object holding the component, "/Other" at
// the scene's roots, and "." is the object itself. The label holds a non-ASCII letter, and Leaf is
// inactive. PairA is a placed template with a new name, a new position and overrides for its child
// Right. The tests look these names and values up, so a change here must be followed there.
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

// The root's Linker names the same child twice, once as an object and once for its Recorder. The
// tag "right" differs from the "right-a" that kLevel sets, so a test can tell whether an override
// was applied.
const char* kPairTemplate = R"({
  "name": "Pair",
  "components": [ { "type": "Linker", "fields": { "target": "Right", "recorder": "Right" } } ],
  "children": [ { "name": "Right", "components": [ { "type": "Recorder", "fields": { "tag": "right" } } ] } ]
})";

// Each test gets a fixture of its own, so files written by one test are not there for the next.
// The world is declared after the directory and therefore destroyed before it. The members are
// public because ExpectRefused, a free function, uses them.
struct SceneFiles : ::testing::Test {
    TempDir dir;
    World world;
    void SetUp() override {
        dir.Write("Scenes/Level.scene.json", kLevel);
        dir.Write("Templates/Pair.template.json", kPairTemplate);
        // A world asks this builder to fill a scene. The lambda keeps a pointer to the fixture and
        // asks for the directory at each build, so files a test writes after SetUp are found too.
        // Scenes are then loaded by name without the ".scene.json" ending.
        world.SetSceneBuilder(
            [this](platform::Scene& s) { return platform::BuildSceneFromContent(s, dir.str()); });
    }
};

// Reads back what kLevel and kPairTemplate say, first the plain fields and references of Holder,
// then the placed template with its overrides.
TEST_F(SceneFiles, FieldsReferencesAndTemplatesResolve) {
    platform::Scene* s = world.LoadSceneNow("Scenes/Level");
    ASSERT_NE(s, nullptr);
    GameObject* holder = s->Find("Holder");
    auto* l = holder->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->target.Get(), s->Find("Holder/Child/Leaf"));
    // The field is a reference to a component, but the file gives only an object's path; the
    // Recorder is looked up on the object found there.
    EXPECT_EQ(l->recorder.Get(), s->Find("Other")->GetComponent<Recorder>());
    // The size is asserted, not just expected, because the next line indexes the third element.
    ASSERT_EQ(l->list.size(), 3u);
    EXPECT_EQ(l->list[2].Get(), holder);
    EXPECT_FLOAT_EQ(l->speed, 2.5f);
    EXPECT_EQ(l->count, 7);
    EXPECT_TRUE(l->flag);
    EXPECT_EQ(l->label, "hé");
    // The second pair of hex digits in "#ff800080" is green: 0x80 is 128, so the channel is
    // 128/255, about 0.502.
    EXPECT_FLOAT_EQ(l->color.g, 128.0f / 255.0f);
    // Enum fields are written by name and kept as a number. The names are Slow, Fast in that
    // order, so "Fast" reads as 1.
    EXPECT_EQ(l->mode, 1);
    // The file gives scale as the single number 2 rather than as a list of three.
    EXPECT_FLOAT_EQ(holder->transform().localScale().x, 2.0f);
    // An inactive object is still found by path, both here and when the reference to it was
    // resolved above.
    EXPECT_FALSE(s->Find("Holder/Child/Leaf")->activeSelf());

    GameObject* pair = s->Find("PairA");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->transform().localPosition().z, 9.0f);
    // The template's path "Right" is read from the placed root, so renaming that root from Pair to
    // PairA does not break it.
    EXPECT_EQ(pair->GetComponent<Linker>()->target.Get(), pair->Find("Right"));
    // The override key "Right" is a path below the placed root. Its entry mixes a key of the
    // object, "active", with a component's name holding the fields to replace.
    EXPECT_EQ(pair->Find("Right")->GetComponent<Recorder>()->tag, "right-a");
    EXPECT_FALSE(pair->Find("Right")->activeSelf());
}

// Load and unload requests only queue work, and Step carries it out. The test checks the state on
// both sides of each Step to pin down when things change.
TEST_F(SceneFiles, EachLoadBuildsFreshObjectsAndUnloadFinishesOnALaterFrame) {
    world.LoadSceneAdditive("Scenes/Level");
    EXPECT_EQ(world.sceneCount(), 0);  // loads happen at the start of the next frame
    world.Step(0.016f);
    ASSERT_EQ(world.sceneCount(), 1);
    // A Ref can be asked whether its object still exists after the scene is gone, which a plain
    // pointer cannot. The plain pointer to Other is enough, since that object is kept alive by the
    // call below.
    platform::Ref<GameObject> first(world.GetScene(0)->Find("Holder"));
    GameObject* keeper = world.GetScene(0)->Find("Other");
    keeper->DontDestroyOnLoad();

    // The unload and the new load of the same scene are both requested before one Step. The count
    // is 1 before and after it, so the validity of the Ref is what shows that the scene was
    // replaced.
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
    // The kept object is the very same one, now in the persistent scene, which sceneCount does not
    // include.
    EXPECT_EQ(world.persistentScene().Find("Other"), keeper);
    // Unloading a scene that is not loaded gives null, not an operation that is already done, so
    // callers must check before reading isDone.
    EXPECT_EQ(world.UnloadSceneAsync("Scenes/Nothing"), nullptr);
}

// Each name departs from a plain relative one in its own way: climbing at the start, absolute,
// climbing after an ordinary folder, a backslash, and empty.
TEST_F(SceneFiles, UnsafeSceneNamesAreRefused) {
    for (const char* name : {"../etc/passwd", "/abs/path", "Scenes/../../x", "a\\b", ""})
        EXPECT_EQ(world.LoadSceneNow(name), nullptr) << name;
}

// A copied reference follows the copy when its target lies inside the copied subtree, and stays as
// it was when the target lies outside. PairA shows the first case, Holder both.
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
    // Other is a root beside Holder, so the copy shares it with the original. Child/Leaf is below
    // Holder, so the next line expects the copy's own Leaf.
    EXPECT_EQ(holderCopy->GetComponent<Linker>()->recorder.Get(), s->Find("Other")->GetComponent<Recorder>());
    EXPECT_EQ(holderCopy->GetComponent<Linker>()->target.Get(), holderCopy->Find("Child/Leaf"));
}

// References a template cannot resolve alone: to a child its placement adds, from the scene's roots, out of
// the template. Placed inside another template whose overrides replace two of them (one with null).
const char* kOpenTemplate = R"({"name": "Open",
  "components": [{"type": "Linker", "fields": {"target": "Added", "recorder": "/Other", "list": ["../Beside", "Inner", "."]}}],
  "children": [{"name": "Inner"}]})";
// A leaves all of Open's references as they are, so they must resolve from where A stands:
// "../Beside" climbs from A to Wrap and finds its child. B's override key "." means the placed
// root itself, and "../Keeper" is likewise read from B.
const char* kWrapTemplate = R"({"name": "Wrap", "children": [
  {"template": "Templates/Open", "name": "A", "children": [{"name": "Added"}]},
  {"template": "Templates/Open", "name": "B", "children": [{"name": "Added"}],
   "overrides": {".": {"Linker": {"target": null, "recorder": "../Keeper"}}}},
  {"name": "Keeper", "components": [{"type": "Recorder", "fields": {"tag": "keeper"}}]},
  {"name": "Beside"}]})";
// Wrap is placed twice, so every path inside it exists twice in the scene. A reference that
// resolved into the wrong copy would give a different pointer and fail. The second placement needs
// its own name to be found.
const char* kWrapScene = R"({"objects": [
  {"name": "Other", "components": [{"type": "Recorder", "fields": {"tag": "other"}}]},
  {"template": "Templates/Wrap"}, {"template": "Templates/Wrap", "name": "Wrap2"}]})";

// One scene is built in each way a template can be built, and the same answers are expected every
// time.
TEST_F(SceneFiles, ReferencesResolveWherePlacedTemplatesStand) {
    dir.Write("Templates/Open.template.json", kOpenTemplate);
    dir.Write("Templates/Wrap.template.json", kWrapTemplate);
    const std::string file = dir.Write("Scenes/Wrap.scene.json", kWrapScene);
    // From prototypes twice: once as they are made, once as they are kept.
    for (auto how : {platform::TemplateBuild::FromJson, platform::TemplateBuild::FromPrototypes,
                     platform::TemplateBuild::FromPrototypes}) {
        // Each pass builds into its own scene, so nothing found below can come from an earlier
        // pass.
        auto s = platform::Scene::MakeStaging(world);
        // The build returns its errors; an empty list means it succeeded.
        ASSERT_TRUE(platform::BuildSceneFile(*s, file, dir.str(), how).empty());
        for (const char* wrap : {"Wrap", "Wrap2"}) {
            SCOPED_TRACE(std::string(wrap) + (how == platform::TemplateBuild::FromJson ? " from JSON" : ""));
            GameObject* w = s->Find(wrap);
            ASSERT_NE(w, nullptr);
            const auto* a = w->Find("A")->GetComponent<Linker>();
            // Open has no child Added; the placement supplies it. The reference can therefore
            // resolve only once the placement's children are there.
            EXPECT_EQ(a->target.Get(), w->Find("A/Added"));
            EXPECT_EQ(a->recorder.Get(), s->Find("Other")->GetComponent<Recorder>());
            ASSERT_EQ(a->list.size(), 3u);
            EXPECT_EQ(a->list[0].Get(), w->Find("Beside"));
            EXPECT_EQ(a->list[1].Get(), w->Find("A/Inner"));
            EXPECT_EQ(a->list[2].Get(), w->Find("A"));
            const auto* b = w->Find("B")->GetComponent<Linker>();
            EXPECT_EQ(b->target.Get(), nullptr) << "an override's null stands";
            EXPECT_EQ(b->recorder.Get(), w->Find("Keeper")->GetComponent<Recorder>())
                << "the override is read last";
        }
    }
}

// The tags of the outer template's copy and of the template it places, as the next build makes them.
std::vector<std::string> OuterAndInnerTags(World& world, const std::string& file, const std::string& content,
                                           platform::ContentErrors* errors = nullptr) {
    auto s = platform::Scene::MakeStaging(world);
    auto found = platform::BuildSceneFile(*s, file, content);
    // The list is assigned even when it is empty, so errors from an earlier call do not linger in
    // the caller's variable.
    if (errors) *errors = found;
    std::vector<std::string> tags;
    // The order of these paths is the order of the tags returned. A path that leads nowhere, or to
    // an object without a Recorder, is skipped, so the result may be shorter: without Extra, a
    // build gives three tags, for Outer, Outer/Inner and Second/Inner.
    for (const char* path : {"Outer", "Outer/Inner", "Outer/Extra", "Second/Inner"})
        if (GameObject* o = s->Find(path); o && o->GetComponent<Recorder>())
            tags.push_back(o->GetComponent<Recorder>()->tag);
    return tags;
}

// Builds the same scene again and again in one world while its template files change between
// builds, so anything kept from an earlier build must give way to what the files now say.
TEST_F(SceneFiles, ATemplateEditReachesTheNextBuild) {
    // The fields go in as raw JSON, which lets a later step write a misspelt key.
    const auto inner = [this](const std::string& fields) {
        dir.Write("Templates/Inner.template.json",
                  R"({"name": "Inner", "components": [{"type": "Recorder", "fields": )" + fields + "}]}");
    };
    // The extra text is placed right after the first child in the list, so it must be empty or
    // begin with a comma.
    const auto outer = [this](const std::string& extra) {
        dir.Write("Templates/Outer.template.json",
                  R"({"name": "Outer", "components": [{"type": "Recorder", "fields": {"tag": "outer"}}],
                      "children": [{"template": "Templates/Inner"})" +
                      extra + "]}");
    };
    inner(R"({"tag": "inner-1"})");
    outer("");
    const std::string file = dir.Write("Scenes/Edit.scene.json",
                                       R"({"objects": [{"template": "Templates/Outer"},
                                                       {"template": "Templates/Outer", "name": "Second"}]})");
    using Tags = std::vector<std::string>;
    EXPECT_EQ(OuterAndInnerTags(world, file, dir.str()), (Tags{"outer", "inner-1", "inner-1"}));
    // The same call again with no edit between: a build that may reuse earlier work must give the
    // same tags as the first.
    EXPECT_EQ(OuterAndInnerTags(world, file, dir.str()), (Tags{"outer", "inner-1", "inner-1"}));

    inner(R"({"tag": "inner-2"})");  // a template placed inside the one the scene places
    // Outer's own file has not changed here. Checking only the file the scene names would miss
    // this edit, so nested templates have to be checked as well.
    EXPECT_EQ(OuterAndInnerTags(world, file, dir.str()), (Tags{"outer", "inner-2", "inner-2"}));
    outer(R"(, {"name": "Extra", "components": [{"type": "Recorder", "fields": {"tag": "extra"}}]})");
    EXPECT_EQ(OuterAndInnerTags(world, file, dir.str()), (Tags{"outer", "inner-2", "extra", "inner-2"}));

    // A broken edit is told as before: in the template's file, at the placed object's path.
    inner(R"({"tagg": "inner-3"})");
    platform::ContentErrors errors;
    OuterAndInnerTags(world, file, dir.str(), &errors);
    ASSERT_FALSE(errors.empty());
    // Both Outer and Second place the broken template; the first error is for the one that comes
    // first in the scene.
    EXPECT_EQ(errors.front().ToString(), dir.str() +
                                             "/Templates/Inner.template.json: object 'Outer/Inner', "
                                             "component 'Recorder', field 'tagg': unknown field");
    // A template whose file is gone must be reported as missing, even though earlier builds in
    // this world have read it.
    std::filesystem::remove(dir.str() + "/Templates/Inner.template.json");
    OuterAndInnerTags(world, file, dir.str(), &errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().ToString().find("template 'Templates/Inner' not found"), std::string::npos);

    // After two failed builds a good file builds again, and the earlier edit that added Extra
    // still holds.
    inner(R"({"tag": "inner-4"})");
    EXPECT_EQ(OuterAndInnerTags(world, file, dir.str()), (Tags{"outer", "inner-4", "extra", "inner-4"}));
}

// The JSON is a std::string because some cases are assembled at run time. A case that leaves out
// faultyFile gets the scene file; those whose fault is in a template name it themselves.
struct BadFile {
    const char* name;
    std::string json;
    const char* expectInMessage;
    const char* faultyFile = "Scenes/Bad.scene.json";  // where the fault lies, so where it is told
};

// The file is refused, first with the message expected, located in the file at fault, and builds nothing.
void ExpectRefused(SceneFiles& f, const BadFile& bad) {
    // Every case overwrites the same file, so the scene name and the default faultyFile stay the
    // same for all.
    const std::string file = f.dir.Write("Scenes/Bad.scene.json", bad.json);
    const auto errors = platform::ValidateSceneFile(file, f.dir.str());
    // A failed assertion returns from this function only, so the caller's loop goes on to its next
    // case. It also guards the call to front below.
    ASSERT_FALSE(errors.empty()) << bad.name;
    const std::string text = errors.front().ToString();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the faulty file's path. As a prefix, "Templates/T" accepts any of the
    // numbered templates.
    EXPECT_EQ(text.rfind(f.dir.str() + "/" + bad.faultyFile, 0), 0u) << bad.name << ": " << text;
    EXPECT_NE(text.find(bad.expectInMessage), std::string::npos) << bad.name << ": " << text;
    EXPECT_EQ(f.world.LoadSceneNow("Scenes/Bad"), nullptr) << bad.name;
    // This counts all scenes in the world, so a test using this function must not have loaded one
    // before.
    EXPECT_EQ(f.world.sceneCount(), 0) << bad.name;
}

// Each entry breaks one thing and gives part of the message expected. The override case relies on
// the Pair template that SetUp writes. The range cases show that fitting the type is not enough:
// 3e38 fits a float but is beyond the field's limit of 1000000. 18446744073709551615 is 2^64 - 1,
// which would turn into -1 if forced into a signed 64-bit integer, so the message must show the
// number as written.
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
    // Numbers that do not fit where they go.
    {"number beyond a double",
     "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Linker\", \"fields\": {\"speed\": "
     "1e309}}]}]}",
     "a number too large for a double at line 2, column"},
    {"float overflow",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"speed": -1e39}}]}]})",
     "field 'speed': expected a number from -1000000 to 1000000, found -1e+39"},
    {"float past the limit of any designer number",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"speed": 3e38}}]}]})",
     "field 'speed': expected a number from -1000000 to 1000000, found 3e+38"},
    {"negative seconds",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"delay": -0.5}}]}]})",
     "field 'delay': expected a number from 0 to 86400, found -0.5"},
    {"seconds past a day",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"delay": 86400.5}}]}]})",
     "field 'delay': expected a number from 0 to 86400, found 86400.5"},
    {"integer past 64 bits signed",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": 18446744073709551615}}]}]})",
     "field 'count': expected an integer from 0 to 2147483647, found 18446744073709551615"},
    {"integer past int",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": 2147483648}}]}]})",
     "field 'count': expected an integer from 0 to 2147483647, found 2147483648"},
    {"negative count",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": -1}}]}]})",
     "field 'count': expected an integer from 0 to 2147483647, found -1"},
    {"vector element overflow",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"offset": [0, 1e39, 0]}}]}]})",
     "field 'offset': expected numbers from -1000000 to 1000000, found [0,1e+39,0]"},
    {"scale overflow", R"({"objects": [{"name": "A", "scale": 1e39}]})",
     "object 'A': scale: expected a number from -1000000 to 1000000"},
};

// Worlds that share their parses (the start-up check and the game, a report's plays) build what the
// files say now: an edit between two builds is read, not the parse the other world kept.
TEST_F(SceneFiles, WorldsSharingParsesEachBuildTheFilesAsTheyAreNow) {
    dir.Write("Templates/Inner.template.json",
              R"({"name": "Inner", "components": [{"type": "Recorder", "fields": {"tag": "inner-1"}}]})");
    dir.Write("Templates/Outer.template.json",
              R"({"name": "Outer", "components": [{"type": "Recorder", "fields": {"tag": "outer"}}],
                  "children": [{"template": "Templates/Inner"}]})");
    const std::string file =
        dir.Write("Scenes/Shared.scene.json", R"({"objects": [{"template": "Templates/Outer"}]})");
    // The shared parses are handed to all three worlds before any of them builds.
    const auto parses = platform::MakeSharedParses();
    using Tags = std::vector<std::string>;
    World first, second, third;
    for (World* w : {&first, &second, &third}) platform::ShareParsedFiles(*w, parses);
    EXPECT_EQ(OuterAndInnerTags(first, file, dir.str()), (Tags{"outer", "inner-1"}));
    // The second world may use what the first one parsed; the tags must be the same either way.
    EXPECT_EQ(OuterAndInnerTags(second, file, dir.str()), (Tags{"outer", "inner-1"}));
    dir.Write("Templates/Inner.template.json",
              R"({"name": "Inner", "components": [{"type": "Recorder", "fields": {"tag": "inner-2"}}]})");
    // The third world has built nothing yet, so an outdated tag here could only come from the
    // shared parses. The first world, checked next, also has its own earlier build to get past.
    EXPECT_EQ(OuterAndInnerTags(third, file, dir.str()), (Tags{"outer", "inner-2"}));
    EXPECT_EQ(OuterAndInnerTags(first, file, dir.str()), (Tags{"outer", "inner-2"}));
}

TEST_F(SceneFiles, BrokenFilesAreReportedWithTheirPlace) {
    for (const auto& bad : kBadFiles) ExpectRefused(*this, bad);
}

// Loop places itself directly, so following it would never end. Validation alone must notice this,
// without a scene being loaded.
TEST_F(SceneFiles, TemplateCycleIsReportedNotFollowedForever) {
    dir.Write("Templates/Loop.template.json",
              R"({"name": "L", "children": [{"template": "Templates/Loop"}]})");
    const std::string file =
        dir.Write("Scenes/Cycle.scene.json", R"({"objects": [{"template": "Templates/Loop"}]})");
    const auto errors = platform::ValidateSceneFile(file, dir.str());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().ToString().find("'Templates/Loop' includes itself"), std::string::npos)
        << errors.front().ToString();
}

// `depth` objects, each the only child of the one before.
std::string NestedChildren(int depth) {
    // One loop opens and the other closes, leaving an empty list in the innermost object. Each
    // object adds two levels of JSON, itself and its list, so 100 objects make 202 levels with the
    // outer two. That is below the JSON limit of 256 but above the limit of 64 objects, while
    // 30000 objects meet the JSON limit first.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Templates T0 .. T<levels-1>, each placing the next three times: 3^levels objects if nothing stops it.
void WriteExplodingTemplates(TempDir& dir, int levels) {
    // The last template gets no children, because the next one is not written. With 16 levels the
    // deepest row alone would hold 3^15 = 14348907 objects, yet the nesting is only 16 deep, so it
    // is the limit on the number of objects that has to stop it.
    for (int i = 0; i < levels; ++i) {
        const std::string next = R"({"template": "Templates/T)" + std::to_string(i + 1) + R"("})";
        const std::string children = i + 1 < levels ? next + ", " + next + ", " + next : std::string{};
        dir.Write("Templates/T" + std::to_string(i) + ".template.json",
                  R"({"name": "T", "children": [)" + children + "]}");
    }
}

// Files that would overflow the stack or hang the build are refused with a message, quickly.
TEST_F(SceneFiles, DeepOrExplodingFilesAreBoundedWithClearErrors) {
    // A and B place each other, so neither names itself. The cycle closes at the placement inside
    // B, which is why that case expects the error in B's file.
    dir.Write("Templates/A.template.json", R"({"name": "A", "children": [{"template": "Templates/B"}]})");
    dir.Write("Templates/B.template.json", R"({"name": "B", "children": [{"template": "Templates/A"}]})");
    WriteExplodingTemplates(dir, 16);
    const BadFile cases[] = {
        {"30000 nested children", NestedChildren(30000), "nest deeper than 256 at line 1"},
        {"100 nested objects", NestedChildren(100), "objects nest deeper than 64"},
        {"nested lists in a field",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": )" +
             std::string(5000, '[') + std::string(5000, ']') + "}}]}]}",
         "nest deeper than 256"},
        {"template including itself through another", R"({"objects": [{"template": "Templates/A"}]})",
         "template 'Templates/A' includes itself (Templates/A -> Templates/B -> Templates/A)",
         "Templates/B.template.json"},
        {"templates multiplying", R"({"objects": [{"template": "Templates/T0"}]})",
         "more than 50000 objects in one build", "Templates/T"},
    };
    // None of these cases leaves a scene behind, which lets them share one world.
    for (const auto& bad : cases) ExpectRefused(*this, bad);
}

// The ends of each range are inside it.
TEST_F(SceneFiles, CountsAndNumbersInRangeStillRead) {
    // These values sit on the limits that kBadFiles steps over: 86400 passes where 86400.5 is
    // refused, and 2147483647 where 2147483648 is. The offset's 1e-40 is too small for a normal
    // float and must still be accepted.
    const std::string file =
        dir.Write("Scenes/Edge.scene.json",
                  R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {
            "count": 2147483647, "speed": -1e6, "offset": [1e-40, 0, 1e6], "delay": 86400}}]}]})");
    EXPECT_TRUE(platform::ValidateSceneFile(file, dir.str()).empty());
    platform::Scene* s = world.LoadSceneNow("Scenes/Edge");
    ASSERT_NE(s, nullptr);
    const auto* l = s->Find("A")->GetComponent<Linker>();
    // The comparison is exact: the largest int has no exact float value and would come back as
    // 2147483648 if it had passed through one.
    EXPECT_EQ(l->count, 2147483647);
    EXPECT_FLOAT_EQ(l->speed, -1e6f);
    EXPECT_FLOAT_EQ(l->offset.z, 1e6f);
    EXPECT_FLOAT_EQ(l->delay, 86400.0f);
}

}  // namespace
