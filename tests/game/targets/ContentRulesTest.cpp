// The level content rules: the test level scene and the shipped one pass; one broken copy per rule
// gives exactly one problem, naming the level, the station and the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/SceneCheck.hpp"
#include "tests/game/targets/TargetsFixture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using nlohmann::json;

// The source content is only ever read. Tests that break something work on a temporary copy, so
// one row can't leak into another or into the clean checks below.
const std::string kTestContent = std::string(RL_TEST_DIR) + "/game/targets/content";

// A missing or malformed file makes json::parse throw, which ends the test there instead of
// letting it go on with an empty document.
json Read(const std::filesystem::path& p) {
    return json::parse(std::ifstream(p));
}
// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before CheckSceneFile opens it.
void Write(const std::filesystem::path& p, const json& j) {
    std::ofstream(p) << j.dump(2);
}

// The object named `name` among `list` (an "objects" or "children" array); placed templates by "name".
json& Child(json& list, const std::string& name) {
    // The loop takes references, so what is returned is the element inside the document and edits
    // to it reach the written file. The first match wins when names repeat, and an object without
    // a name counts as "".
    for (auto& o : list)
        if (o.value("name", "") == name) return o;
    ADD_FAILURE() << "no object " << name;
    // ADD_FAILURE doesn't stop the test, so a reference to something that outlives the call is
    // still needed; the caller's edit then lands in this dummy.
    static json none;
    return none;
}
// Walks "A/B/C" from the scene's roots.
json& At(json& scene, const std::string& path) {
    // For a path with no slash, such as "ExplodeManager", find returns npos, substr takes the
    // whole text and the loop below doesn't run.
    json* node = &Child(scene["objects"], path.substr(0, path.find('/')));
    // b is the slash before the next name and e the one after it. For "A/B/C", b=1 and e=3 give
    // "B", then b=3 and e=npos give "C", and b=npos ends the walk.
    for (std::size_t b = path.find('/'); b != std::string::npos;) {
        const std::size_t e = path.find('/', b + 1);
        node = &Child((*node)["children"], path.substr(b + 1, e == std::string::npos ? e : e - b - 1));
        b = e;
    }
    return *node;
}
// Returns the first component of the type by reference, so callers can change its fields in place.
json& Component(json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "no component " << type;
    static json none;
    return none;
}
// Drops every component of the type. When none matches nothing changes and nothing is reported
// here; the row then fails because no problem is found.
void Remove(json& object, const std::string& type) {
    auto& list = object["components"];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const json& c) { return c["type"] == type; }),
               list.end());
}

// One row of the table: breakIt edits the parsed file in place, and the edit has to break a single
// rule, since the test accepts exactly one problem.
struct BrokenCopy {
    const char* name;
    const char* file;  // the file to break, under the content dir
    std::function<void(json&)> breakIt;
    std::vector<const char*> expected;  // every text the one problem line must hold
};

// Serves both as a file to break and as the scene that is checked, also for the rows that break
// the template.
const char* kScene = "Scenes/TargetsLevel.scene.json";
const char* kTarget = "Templates/Target.template.json";
const std::string kMain = "LevelManager/Levels/Main/";

json& Skin(json& tmpl, const std::string& name) {
    return Child(tmpl["children"], name);
}

// Station numbers come from the targetID field, not from the object's name. With Station2 set to 4
// the numbers 1, 2, 3 become 1, 3, 4, so the line has to name the object Main/Station2 but station
// 4.
const BrokenCopy kCopies[] = {
    {"SkinWithoutEntranceTween",
     kTarget,
     [](json& t) { Remove(Skin(t, "Cake"), "TweenAnimation"); },
     {"Templates/Target/Cake", "skin 6 ('Cake')", "TweenAnimation"}},
    {"SkinWithoutTargetShape",
     kTarget,
     [](json& t) { Skin(t, "Tomato")["children"][0]["components"] = json::array(); },
     {"Templates/Target/Tomato", "skin 7 ('Tomato')", "TargetShape"}},
    {"SkinIdWithoutSkin",
     kTarget,
     [](json& t) { t["components"][0]["fields"]["targetSkins"].erase(9); },
     {"Templates/Target", "targetSkins", "skin id 9"}},
    {"FragmentListShorterThanTheLongestLevel",
     kScene,
     [](json& s) {
         // Leaves one cake set for the two normal stations of 'Main'. The third station is the
         // boss, which takes its fragments from a set of its own.
         Component(At(s, "ExplodeManager"), "ExplodeManager")["fields"]["cakeFragmentRoot"].erase(1);
     },
     {"ExplodeManager", "cakeFragmentRoot holds 1 sets", "level 'Main' has 2 normal stations"}},
    {"BossTypeWithoutASet",
     kScene,
     [](json& s) {
         Component(At(s, kMain + "Station3/Boss"), "BossShapeController")["fields"]["bossType"] = 5;
     },
     {"Main/Station3/Boss", "level 'Main', station 3", "bossType 5 has no set"}},
    {"BossWithoutLauncher",
     kScene,
     [](json& s) { At(s, kMain + "Station3/Boss/Launcher_Boss")["name"] = "Launcher"; },
     {"Main/Station3/Boss", "level 'Main', station 3", "\"Launcher_Boss\""}},
    {"LauncherWithoutTween",
     kScene,
     [](json& s) { Remove(At(s, kMain + "Station3/Boss/Launcher_Boss"), "TweenAnimation"); },
     {"Main/Station3/Boss/Launcher_Boss", "level 'Main', station 3", "no TweenAnimation"}},
    {"LauncherWithoutTargetShape",
     kScene,
     [](json& s) { Remove(At(s, kMain + "Station3/Boss/Launcher_Boss/Model"), "TargetShape"); },
     {"Main/Station3/Boss/Launcher_Boss", "level 'Main', station 3", "no TargetShape"}},
    {"StationNumbersWithAGap",
     kScene,
     [](json& s) { Component(At(s, kMain + "Station2"), "Target")["fields"]["targetID"] = 4; },
     {"Main/Station2", "level 'Main', station 4", "numbers are 1, 3, 4", "1..3"}},
    {"StationNumberTwice",
     kScene,
     [](json& s) { Component(At(s, kMain + "Station2"), "Target")["fields"]["targetID"] = 1; },
     {"Main/Station", "level 'Main', station 1", "numbers are 1, 1, 3"}},
    {"TwoFinalStations",
     kScene,
     [](json& s) { Component(At(s, kMain + "Station2"), "Target")["fields"]["isFinal"] = true; },
     {"Main/Station2", "level 'Main', station 2", "marked final, but station 3 is the last"}},
    {"NoFinalStation",
     kScene,
     [](json& s) { Component(At(s, kMain + "Station3"), "Target")["fields"]["isFinal"] = false; },
     {"Main/Station3", "level 'Main', station 3", "no final station"}},
    {"StationWithoutHitVolume",
     kScene,
     [](json& s) { Remove(At(s, kMain + "Station1"), "BoxCollider"); },
     {"Main/Station1", "level 'Main', station 1", "no hit volume"}},
    {"StationWithoutObstacles",
     kScene,
     [](json& s) { At(s, kMain + "Station1/Obstacles")["name"] = "Things"; },
     {"Main/Station1", "level 'Main', station 1", "\"Obstacles\""}},
    {"ObstacleWithoutCollider",
     kScene,
     [](json& s) { Remove(At(s, kMain + "Station1/Obstacles/Bar"), "BoxCollider"); },
     {"Main/Station1/Obstacles/Bar", "level 'Main', station 1", "obstacle without a collider"}},
    {"GemWithoutPickupSound",
     kScene,
     [](json& s) { Remove(At(s, kMain + "Station2/Gem"), "TransitionSet"); },
     {"Main/Station2/Gem", "level 'Main', station 2", "TransitionSet"}},
    // A pale bar on pale snow: the environment's ground and the obstacle's body are a shade apart.
    {"ObstacleThatBlendsIntoTheGround",
     kScene,
     [](json& s) {
         // A braced list of pairs with string keys becomes a JSON object; the extra braces around
         // it make "components" and "children" arrays holding one object each.
         s["objects"].push_back(
             {{"name", "Snow"},
              {"components", {{{"type", "Env"}, {"fields", {{"setAs", "Env_0"}}}}}},
              {"children",
               {{{"name", "Ground"},
                 {"components",
                  {{{"type", "MeshRenderer"}, {"fields", {{"shape", "Box"}, {"color", "#e9f2ff"}}}}}}}}}});
         // The renderer is added next to the bar's existing BoxCollider, so the rule about
         // obstacles without a collider stays quiet and only the colour problem is left.
         At(s, kMain + "Station1/Obstacles/Bar")["components"].push_back(
             {{"type", "MeshRenderer"}, {"fields", {{"shape", "Box"}, {"color", "#adb5bd"}}}});
     },
     {"Main/Station1/Obstacles/Bar", "level 'Main'", "#adb5bd against 'Snow/Ground' #e9f2ff", "under 3:1"}},
    {"EffectInsideTheBoss",
     kScene,
     [](json& s) {
         json& boss = At(s, kMain + "Station3/Boss");
         // The child has to exist so that explosionFX names a real object; what is wrong is then
         // only its place under the boss.
         boss["children"].push_back({{"name", "Fx"}});
         Component(boss, "BossShapeController")["fields"]["explosionFX"] = "Fx";
     },
     {"Main/Station3/Boss", "explosionFX", "inside the boss"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCopy. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BrokenCopy& c, std::ostream* os) {
    *os << c.name;
}

class ContentRules : public ::testing::TestWithParam<BrokenCopy> {
protected:
    ContentRules() { targets_test::RegisterTestContentTypes(); }

    testing_support::TempDir dir;
    // Copies the whole tree, as the check takes a content directory as well as a scene and some
    // rows break a template the scene depends on.
    std::string Copy() {
        std::filesystem::copy(kTestContent, dir.path(), std::filesystem::copy_options::recursive);
        return dir.str();
    }
};

TEST_P(ContentRules, ABrokenCopyGivesOneLineNamingWhereItIs) {
    const BrokenCopy& c = GetParam();
    const std::string content = Copy();
    json doc = Read(dir.path() / c.file);
    c.breakIt(doc);
    Write(dir.path() / c.file, doc);
    const auto errors = app::CheckSceneFile(content + "/" + kScene, content);
    // The lambda runs only when the assertion fails and lists all the problems found. The
    // assertion must stay fatal, because errors[0] is read right after it.
    ASSERT_EQ(errors.size(), 1u) << [&] {
        std::string all;
        for (const auto& e : errors) all += e.ToString() + "\n";
        return all;
    }();
    const std::string line = errors[0].ToString();
    EXPECT_NE(line.find(kScene), std::string::npos) << line;
    // The texts may stand in any order. "Main/Station" in the row with a number used twice fits
    // Station1 as well as Station2, since either may be the one named.
    for (const char* text : c.expected)
        EXPECT_NE(line.find(text), std::string::npos) << text << " in: " << line;
}

INSTANTIATE_TEST_SUITE_P(Rules, ContentRules, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return info.param.name; });

// The baseline for the rows above: a problem already in the unbroken scene would add a second line
// to each of them.
TEST(ContentRulesClean, TheTestLevelSceneHasNoProblem) {
    targets_test::RegisterTestContentTypes();
    const auto errors = app::CheckSceneFile(kTestContent + "/" + kScene, kTestContent);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

TEST(ContentRulesClean, TheShippedLevelSceneHasNoProblem) {
    const std::string content = RL_CONTENT_DIR;
    const auto errors = app::CheckSceneFile(content + "/Scenes/LevelDesign_v2.scene.json", content);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

TEST(ContentRulesClean, ASceneWithoutALevelManagerIsNotALevelScene) {
    EXPECT_TRUE(app::CheckSceneFile(std::string(RL_CONTENT_DIR) + "/Scenes/Start.scene.json", RL_CONTENT_DIR)
                    .empty());
}

}  // namespace
