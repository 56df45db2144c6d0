// Translation names: a LocalizedText shows its name's text from the table in its label; a missing name
// shows the name itself; the game's own table holds the names the shop and panels use.
#include <fstream>

#include "platform/ui/Localization.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Fixture whose engine reads its text from a temporary folder. The folder is declared before the
// engine, so it is destroyed after it.
struct Localized : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::TextLabel* label = nullptr;
    platform::LocalizedText* localized = nullptr;

    void SetUp() override {
        // The table must be on disk before the engine is created with this folder.
        dir.Write("text/en.json", R"({ "Use": "Equip", "Buy": "Buy it",
                                       "CodeNames": { "FirstBlood": "First target down" } })");
        engine = ui_test::HeadlessEngine({540, 960}, dir.str());
        engine->world().CreateScene("UI");
        platform::GameObject* o = engine->world().CreateObject("Text");
        label = o->AddComponent<platform::TextLabel>();
        // Set before the LocalizedText is added, so a test can tell whether adding that component
        // touches the label.
        label->text = "as the scene set it";
        localized = o->AddComponent<platform::LocalizedText>();
    }
};

TEST_F(Localized, TheLabelShowsTheTextForTheName) {
    struct Case {
        const char* name;
        const char* shows;
    } cases[] = {
        {"Use", "Equip"},
        {"Buy", "Buy it"},
        {"CodeNames/FirstBlood", "First target down"},     // nested objects flatten with '/'
        {"CodeNames/NoSuchGoal", "CodeNames/NoSuchGoal"},  // missing: the name itself
    };
    // The cases share one label, so the missing name must also replace the text left by the case
    // before it. No frame is stepped: SetTerm has to update the label by itself.
    for (const Case& c : cases) {
        localized->SetTerm(c.name);
        EXPECT_EQ(label->text, c.shows) << c.name;
    }
}

TEST_F(Localized, AnEmptyNameLeavesTheLabelAlone) {
    // SetUp added the component without giving it a term, and that alone must not overwrite the
    // scene's text.
    EXPECT_EQ(label->text, "as the scene set it");
    localized->SetTerm("");
    EXPECT_EQ(label->text, "as the scene set it");
}

TEST_F(Localized, EnablingAppliesTheNameSetInTheScene) {
    platform::GameObject* o = engine->world().CreateObject("Later");
    // Switched off before the components are added, so the term is already in place when
    // activation applies it. Setting the field directly, unlike calling SetTerm, is not expected
    // to change the label.
    o->SetActive(false);
    auto* l = o->AddComponent<platform::TextLabel>();
    o->AddComponent<platform::LocalizedText>()->term = "Buy";
    EXPECT_EQ(l->text, "");
    o->SetActive(true);
    EXPECT_EQ(l->text, "Buy it");
}

// The three bad files fail at different depths: text that doesn't parse, valid JSON that is not an
// object, and an object with a value that is not text.
TEST(LocalizationTable, BadFilesLeaveAnEmptyTableAndSayFalse) {
    testing_support::TempDir dir;
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"not JSON", "{ nope"}, {"a list", "[\"Use\"]"}, {"a number where text belongs", R"({"Use": 3})"}};
    for (const Case& c : cases) {
        platform::Localization table;
        // An entry from before the load shows that a failed load also clears old contents: the
        // lookup must give back "Use", not "old".
        table.Set("Use", "old");
        EXPECT_FALSE(table.LoadFile(dir.Write("en.json", c.text))) << c.name;
        EXPECT_EQ(table.size(), 0u) << c.name;
        EXPECT_EQ(table.Text("Use"), "Use") << c.name;
    }
    platform::Localization table;
    EXPECT_FALSE(table.LoadFile(dir.str() + "/missing.json"));
}

// The game's table must carry the names that code sets (shop action button) and load cleanly.
TEST(LocalizationTable, TheGamesEnglishTableHoldsTheShopNames) {
    platform::Localization table;
    // Asserted, because checking the names means nothing if the table did not load.
    ASSERT_TRUE(table.LoadFile(std::string(RL_CONTENT_DIR) + "/text/en.json"));
    for (const char* name : {"Use", "Buy", "Using"}) EXPECT_TRUE(table.Has(name)) << name;
}

}  // namespace
