// The skin shop, goal list and label text rules as the validator runs them: a small menu scene passes, and
// one broken copy per rule gives exactly one line naming the object, the field and the fault. The shipped
// start scene passes too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/SceneCheck.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using nlohmann::json;

// Copies a small content folder to a temporary one, damages one JSON value in the scene or the
// text file, and runs the scene check over the copy. Skin, RowName and Goals find the spot to
// damage by fixed positions in the scene, so they and the scene file must change together. Each
// kCopies row pairs such an edit with the texts its error line must hold, and two plain tests
// check undamaged scenes.
const std::string kTestContent = std::string(RL_TEST_DIR) + "/game/achievements/content";
const char* kScene = "Scenes/Menu.scene.json";
const char* kTexts = "text/en.json";

// What `rangeline validate` reports for one file.
platform::ContentErrors Validate(const std::string& content, const std::string& scene) {
    return app::CheckSceneFile(content + "/" + scene, content);
}

std::string Lines(const platform::ContentErrors& errors) {
    std::string all;
    for (const auto& e : errors) all += e.ToString() + "\n";
    return all;
}

// i counts from 1 to match the object names: Skin(s, 2) edits children[1], which is Shop/Skin2.
// The non-const [] of nlohmann::json adds a missing key instead of failing, so after a change of
// layout the edit can land in a new, unrelated entry.
json& Skin(json& scene, int i) {
    return scene["objects"][0]["children"][i - 1]["components"][1]["fields"];
}
json& RowName(json& scene) {
    return scene["objects"][1]["children"][1]["children"][0]["components"][1];
}
json& Goals(json& scene) {
    return scene["objects"][3]["components"][0]["fields"]["allData"];
}

struct BrokenCopy {
    const char* name;
    const char* file;
    std::function<void(json&)> breakIt;
    std::vector<const char*> expected;  // every text the one line must hold
};

const BrokenCopy kCopies[] = {
    {"NegativeCost",
     kScene,
     [](json& s) { Skin(s, 2)["cost"] = -5; },
     {"Shop/Skin2", "TargetItemButton", "cost", "negative"}},
    {"SkinIdAboveNine",
     kScene,
     [](json& s) { Skin(s, 2)["targetID"] = 10; },
     {"Shop/Skin2", "targetID", "1 to 9 (10)"}},
    {"SkinIdZero",
     kScene,
     [](json& s) { Skin(s, 1)["targetID"] = 0; },
     {"Shop/Skin1", "targetID", "1 to 9 (0)"}},
    {"SkinIdTwice",
     kScene,
     [](json& s) { Skin(s, 2)["targetID"] = 1; },
     {"Shop/Skin2", "targetID", "skin 1 is already sold by", "Shop/Skin1"}},
    {"CodeNameTwice",
     kScene,
     [](json& s) { Goals(s)[2]["codeName"] = "A"; },
     {"AchievementManager", "allData[2].codeName", "'A'", "earlier goal"}},
    {"NegativeGoal",
     kScene,
     [](json& s) { Goals(s)[0]["goalToReach"] = -1; },
     {"AchievementManager", "allData[0].goalToReach", "negative"}},
    {"NegativeReward",
     kScene,
     [](json& s) { Goals(s)[1]["reward"] = -20; },
     {"AchievementManager", "allData[1].reward", "negative"}},
    {"CodeNameWithoutText",
     kTexts,
     [](json& t) { t.erase("CodeNames/B"); },
     {"AchievementManager", "allData[1].codeName", "no text 'CodeNames/B'"}},
    {"LabelTermWithoutText",
     kScene,
     [](json& s) { RowName(s)["fields"]["term"] = "PlayAgain"; },
     {"List/Row/Name", "LocalizedText", "term", "no text 'PlayAgain'"}},
};

void PrintTo(const BrokenCopy& c, std::ostream* os) {
    *os << c.name;
}

class MenuContentRules : public ::testing::TestWithParam<BrokenCopy> {
protected:
    testing_support::TempDir dir;
};

TEST_P(MenuContentRules, ABrokenCopyGivesOneClearLine) {
    const BrokenCopy& c = GetParam();
    std::filesystem::copy(kTestContent, dir.path(), std::filesystem::copy_options::recursive);
    json doc = json::parse(std::ifstream(dir.path() / c.file));
    c.breakIt(doc);
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // Validate reads it.
    std::ofstream(dir.path() / c.file) << doc.dump(1);
    // The scene is checked even when the edit was to the text file: removing CodeNames/B shows up
    // as an error of the goal that uses it.
    const auto errors = Validate(dir.str(), kScene);
    // A second error would mean that one fault is reported twice or sets off another rule;
    // stopping here also keeps errors[0] from being read on an empty list.
    ASSERT_EQ(errors.size(), 1u) << Lines(errors);
    const std::string line = errors[0].ToString();
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(kScene), std::string::npos) << line;
    for (const char* text : c.expected)
        EXPECT_NE(line.find(text), std::string::npos) << text << " in: " << line;
}

INSTANTIATE_TEST_SUITE_P(Rules, MenuContentRules, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return info.param.name; });

// The broken copies rely on this: a problem in the undamaged scene could add a line to each of
// them and upset the count of one.
TEST(MenuContentRulesClean, TheTestMenuSceneHasNoProblem) {
    EXPECT_EQ(Lines(Validate(kTestContent, kScene)), "");
}

TEST(MenuContentRulesClean, TheShippedStartSceneHasNoProblem) {
    EXPECT_EQ(Lines(Validate(RL_CONTENT_DIR, "Scenes/Start.scene.json")), "");
}

}  // namespace
