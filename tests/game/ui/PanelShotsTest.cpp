// Screenshots of every panel and HUD state at each layout size, in a real window, for a person to look
// at after a layout change (skipped unless RL_PANEL_SHOTS names a folder; needs a display):
//   RL_PANEL_SHOTS=/tmp/shots xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/dev/tests/rangeline_tests --gtest_filter='PanelShots.*'
// Each PNG is named <state>-<width>x<height>.png.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/ScrollList.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::Player;
using menu_test::Screen;
using menu_test::StartWorld;

// Each test walks one StartWorld through a chain of UI states and saves a picture after each.
// ASSERT_TRUE guards the taps, since a missed one would make the later pictures show the wrong
// state.
class PanelShots : public ::testing::TestWithParam<Screen> {
protected:
    std::string folder;

    // GTEST_SKIP returns from here and keeps the test body from running, so `folder` is set
    // whenever a body runs.
    void SetUp() override {
        const char* dir = std::getenv("RL_PANEL_SHOTS");
        if (!dir) GTEST_SKIP() << "RL_PANEL_SHOTS not set";
        folder = dir;
    }
    // The parameter is const, so a copy is switched to windowed.
    StartWorld Open(const game::UserData& record) {
        Screen s = GetParam();
        s.windowed = true;
        return StartWorld(record, s);
    }
    // Saves a picture, unlike w.Shoot(), which fires the weapon. It renders first so the image
    // holds the state after the last step, and a failed save lets the remaining pictures go on.
    void Shoot(StartWorld& w, const std::string& name) {
        w.engine->Render();
        const glm::ivec2 size = GetParam().window;
        const std::string path =
            folder + "/" + name + "-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
        EXPECT_TRUE(w.engine->renderer().SaveScreenshot(path)) << path;
    }
};

TEST_P(PanelShots, MenuHudAndShops) {
    game::UserData record = Player(2, 3);
    record.unlockedGunIDs = {1, 2};
    StartWorld w = Open(record);
    w.RunLoading();
    w.Advance(1.0f);
    Shoot(w, "menu");
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/GunButton"));
    w.Advance(0.5f);
    ASSERT_TRUE(w.TapOn("/Canvas/WeaponShop/Panel/Icon3"));
    Shoot(w, "weapons-selected");
    ASSERT_TRUE(w.TapOn("/Canvas/WeaponShop/Panel/ActionButton"));
    // One frame only, to catch the shop's answer right after the press.
    w.Step();
    Shoot(w, "weapons-refused");
    w.Advance(3.0f);
    ASSERT_TRUE(w.TapOn("/Canvas/WeaponShop/CloseBtn"));
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/SettingButton"));
    w.Advance(0.5f);
    Shoot(w, "settings");
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/CloseBtn"));
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/TargetButton"));
    w.Advance(0.5f);
    Shoot(w, "skins");
    ASSERT_TRUE(w.TapOn("/Canvas/SkinShop/CloseBtn"));
    // The menu visits come before this shot, because a shot at station 1 slides the menu buttons
    // aside.
    ASSERT_TRUE(w.Shoot());
    w.Advance(0.1f);
    Shoot(w, "first-shot");
    w.hub().LevelFailed();
    w.Advance(1.5f);
    Shoot(w, "failed");
}

TEST_P(PanelShots, FirstLevelHintAndComplete) {
    StartWorld w = Open(Player(1));
    w.RunLoading();
    ASSERT_TRUE(w.Shoot());
    w.Advance(0.6f);
    Shoot(w, "avoid");
    w.hub().LevelComplete();
    w.Advance(1.5f);
    Shoot(w, "complete");
}

TEST_P(PanelShots, Achievements) {
    // Level 12 is past the level-5 goal, so a row waits for its claim.
    game::UserData record = Player(12, 40, 400);
    record.gemHit = 60;
    StartWorld w = Open(record);
    w.RunLoading();
    w.Advance(1.0f);
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/AchievementButton"));
    w.Advance(0.5f);
    Shoot(w, "achievements");
    auto* list = w.Find("/Canvas/Achievements/List")->GetComponent<platform::ScrollList>();
    ASSERT_NE(list, nullptr);
    // Scrolls by real wheel input over the list's centre, one turn a frame: 60 turns of -3 make
    // -180.
    for (int i = 0; i < 60; ++i) {
        w.engine->input().Wheel(w.ScreenCentre("/Canvas/Achievements/List").value(), -3.0f);
        w.Step();
    }
    w.Advance(1.0f);
    Shoot(w, "achievements-end");
}

// Every size runs all three tests, giving 7 + 2 + 2 = 11 pictures.
INSTANTIATE_TEST_SUITE_P(Sizes, PanelShots, ::testing::ValuesIn(menu_test::kLayoutScreens));

}  // namespace
