// Every shipped achievement row, with its title from the text table and its Claim button showing: the
// title fits the room left of the button (wrapped, or smaller but still readable) and overlaps neither
// the button nor the progress ring, and the row is as wide as the list shows, at the play-area sizes a
// window or a phone gives.
#include <string>

#include <gtest/gtest.h>

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::Overlap;
using menu_test::Player;
using menu_test::StartWorld;
using platform::UiRect;

constexpr float kReadable = 18.0f;

UiRect RectOf(platform::GameObject& row, const char* child) {
    platform::GameObject* o = row.Find(child);
    EXPECT_NE(o, nullptr) << child;
    return o ? o->GetComponent<platform::RectTransform>()->ScreenRect() : UiRect{};
}

class AchievementRows : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(AchievementRows, EveryTitleFitsLeftOfItsClaimButton) {
    StartWorld w(Player(4), GetParam());
    w.RunLoading();
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/AchievementButton"));
    auto* manager = game::AchievementManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (const auto& item : manager->allItems) {
        item->gameObject().SetActive(true);
        item->gameObject().Find("ClaimButton")->SetActive(true);
    }
    w.Step();
    const UiRect list =
        w.Find("/Canvas/Achievements/List")->GetComponent<platform::RectTransform>()->ScreenRect();
    platform::Font* font = w.engine->ui().fonts().Get(true);
    ASSERT_NE(font, nullptr);
    std::size_t checked = 0;
    for (const auto& item : manager->allItems) {
        platform::GameObject& row = item->gameObject();
        platform::GameObject* name = row.Find("Name");
        auto* label = name->GetComponent<platform::TextLabel>();
        const std::string expected = w.engine->ui().localization().Text("CodeNames/" + item->codeName);
        ASSERT_EQ(label->text, expected) << item->codeName;
        const UiRect title = RectOf(row, "Name");
        EXPECT_FALSE(Overlap(title, RectOf(row, "ClaimButton"))) << label->text;
        EXPECT_FALSE(Overlap(title, RectOf(row, "Circle"))) << label->text;
        const UiRect bg = RectOf(row, "Bg");
        EXPECT_GE(bg.min.x, list.min.x) << "the list's viewport cuts the row's left end";
        EXPECT_LE(bg.max.x, list.max.x) << "the list's viewport cuts the row's right end";
        const glm::vec2 room = name->GetComponent<platform::RectTransform>()->size();
        const glm::vec2 need = label->PreferredSize();
        EXPECT_LE(need.x, room.x) << label->text;
        EXPECT_LE(need.y, room.y) << label->text;
        EXPECT_GE(label->DrawnFontSize(*font, room), kReadable) << label->text;
        ++checked;
    }
    EXPECT_EQ(checked, manager->allData.size());
    EXPECT_GE(checked, 25u);
}

// The panel's header (title and Close) sits below the HUD strip and covers none of it.
TEST_P(AchievementRows, TheHeaderCoversNoneOfTheHud) {
    StartWorld w(Player(4), GetParam());
    w.RunLoading();
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/AchievementButton"));
    auto rect = [&w](const std::string& path) {
        return w.Find(path)->GetComponent<platform::RectTransform>()->ScreenRect();
    };
    const UiRect close = rect("/Canvas/Achievements/CloseBtn"), title = rect("/Canvas/Achievements/Title");
    EXPECT_FALSE(Overlap(close, title));
    for (const char* hud : {"/Canvas/Hud/ProgressBar/CurLevel", "/Canvas/Hud/ProgressBar/NexLevel",
                            "/Canvas/Hud/ProgressBar/Bg", "/Canvas/Hud/Score", "/Canvas/Hud/Money"}) {
        EXPECT_FALSE(Overlap(close, rect(hud))) << hud;
        EXPECT_FALSE(Overlap(title, rect(hud))) << hud;
    }
    EXPECT_FALSE(Overlap(close, rect("/Canvas/Achievements/List")));
}

INSTANTIATE_TEST_SUITE_P(Screens, AchievementRows,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(405, 720), glm::ivec2(450, 1000),
                                           glm::ivec2(1080, 1920)));

}  // namespace
