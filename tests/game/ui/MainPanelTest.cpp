// The main menu on the shipped scenes: it comes in at every level start and slides aside at each shot
// at station 1 (relative, so repeated shots push further, and the next level brings it back to rest);
// the rate box at fixed levels, clear of the target and the menu; each menu button opens its panel and
// never fires the weapon.
#include <gtest/gtest.h>

#include "game/flow/LevelManager.hpp"
#include "game/targets/Target.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UiRect.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::Player;
using menu_test::StartWorld;

const char* const kButtons[] = {"SettingButton", "AchievementButton", "TargetButton", "GunButton"};
const float kAside[] = {-150.0f, 150.0f, 150.0f, 150.0f};

std::string Button(const char* name) {
    return std::string("/Canvas/MainPanel/") + name;
}

TEST(MainPanel, EachShotAtStationOneMovesTheButtonsAgainAndTheNextLevelBringsThemBack) {
    // Level 4: station 1 takes three shots, with nothing in the way.
    StartWorld w(Player(4));
    w.RunLoading();
    w.Advance(1.0f);
    for (const char* b : kButtons) EXPECT_FLOAT_EQ(w.LocalX(Button(b)), 0.0f) << b << " at rest";

    for (int shot = 1; shot <= 2; ++shot) {
        ASSERT_TRUE(w.Shoot()) << "shot " << shot;
        ASSERT_EQ(w.hub().currentTargetID, 1);
        w.Advance(1.0f);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(w.LocalX(Button(kButtons[i])), shot * kAside[i], 0.01f)
                << kButtons[i] << " shot " << shot;
    }

    w.hub().LevelFailed();
    w.Step();
    w.NextLevel("/Canvas/LevelFailed/RetryBtn");
    w.Advance(1.0f);
    for (const char* b : kButtons) EXPECT_NEAR(w.LocalX(Button(b)), 0.0f, 0.01f) << b << " back at rest";
}

TEST(MainPanel, TheButtonsAreOffScreenOnceAside) {
    StartWorld w(Player(4));
    w.RunLoading();
    w.Advance(1.0f);
    for (const char* b : kButtons) EXPECT_TRUE(w.ScreenCentre(Button(b))) << b;
    ASSERT_TRUE(w.Shoot());
    w.Advance(1.0f);
    const float width = static_cast<float>(w.engine->screenWidth());
    for (const char* b : kButtons) {
        const auto* o = w.Find(Button(b));
        std::optional<glm::vec2> min, max;
        for (platform::Canvas* canvas : w.engine->ui().Canvases())
            w.engine->ui().ForEachNode(*canvas, [&](platform::GameObject& n, const platform::UiSpace& s) {
                if (&n == o) min = s.ScreenRect().min, max = s.ScreenRect().max;
            });
        ASSERT_TRUE(min && max) << b;
        EXPECT_TRUE(max->x <= 0.0f || min->x >= width) << b << " still reaches into the screen";
    }
}

struct RateBoxCase {
    int level;
    bool shown;
};

class RateBoxAtLevel : public ::testing::TestWithParam<RateBoxCase> {};

TEST_P(RateBoxAtLevel, OpensOnlyAtThreeAndTen) {
    StartWorld w(Player(GetParam().level));
    EXPECT_FALSE(w.Shown("/Canvas/MainPanel/RateBox")) << "off from creation";
    w.RunLoading();
    EXPECT_EQ(w.Shown("/Canvas/MainPanel/RateBox"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, RateBoxAtLevel,
                         ::testing::Values(RateBoxCase{2, false}, RateBoxCase{3, true}, RateBoxCase{4, false},
                                           RateBoxCase{10, true}, RateBoxCase{11, false}));

TEST(MainPanel, ARateBoxLeftOpenAtLevelThreeIsStillThereAtFour) {
    StartWorld w(Player(3));
    w.RunLoading();
    ASSERT_TRUE(w.Shown("/Canvas/MainPanel/RateBox"));
    w.hub().LevelComplete();
    w.Step();
    w.NextLevel("/Canvas/LevelComplete/ContinueBtn");
    ASSERT_EQ(w.store().PlayerLevel(), 4);
    EXPECT_TRUE(w.Shown("/Canvas/MainPanel/RateBox"));

    // Its own control closes it, and level 4 does not bring it back.
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/RateBox/LaterButton"));
    w.hub().LevelFailed();
    w.Step();
    w.NextLevel("/Canvas/LevelFailed/RetryBtn");
    EXPECT_FALSE(w.Shown("/Canvas/MainPanel/RateBox"));
}

// Window pixels (top-left origin) of a UI object's rectangle as laid out now; empty when it is hidden.
platform::UiRect WindowRect(StartWorld& w, const std::string& path) {
    platform::GameObject* target = w.Find(path);
    platform::UiRect out;
    for (platform::Canvas* canvas : w.engine->ui().Canvases())
        w.engine->ui().ForEachNode(*canvas, [&](platform::GameObject& o, const platform::UiSpace& space) {
            if (&o == target) out = space.ScreenRect();
        });
    const float h = static_cast<float>(w.engine->screenHeight());
    return {{out.min.x, h - out.max.y}, {out.max.x, h - out.min.y}};
}

// Where station 1's target stands on the screen (its foot: the shape is above it), in window pixels.
glm::vec2 StationOneFootOnScreen(StartWorld& w) {
    const game::LevelManager* levels = game::LevelManager::Instance();
    const auto& root = levels->levelRoots[static_cast<std::size_t>(levels->levelToPlay)];
    for (game::Target* t : root->gameObject().GetComponentsInChildren<game::Target>(false))
        if (t->targetID == 1) {
            const glm::vec2 screen(w.engine->screenWidth(), w.engine->screenHeight());
            return platform::Camera::main(w.world())->WorldToScreenPoint(t->transform().position(), screen);
        }
    ADD_FAILURE() << "no station 1";
    return {};
}

// The rate box stands while the level is played (only its own controls close it), so it must leave the
// target, the line of fire and the menu in sight and in reach: the level's first tap fires.
TEST(MainPanel, TheRateBoxLeavesTheTargetAndTheMenuFreeAndTheFirstTapFires) {
    for (const int level : {3, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartWorld w(Player(level));
        w.RunLoading();
        w.Advance(1.0f);
        ASSERT_TRUE(w.Shown("/Canvas/MainPanel/RateBox"));
        const platform::UiRect box = WindowRect(w, "/Canvas/MainPanel/RateBox");
        const glm::vec2 foot = StationOneFootOnScreen(w);
        EXPECT_GT(box.min.y, foot.y + 100.0f) << "the box covers the target";
        EXPECT_FALSE(box.Contains(w.WorldPoint())) << "the box covers where a player taps to fire";
        for (const char* b : kButtons) {
            const glm::vec2 overlap = box.Intersect(WindowRect(w, Button(b))).size();
            EXPECT_EQ(overlap.x * overlap.y, 0.0f) << "the box overlaps " << b;
        }
        ASSERT_TRUE(w.Shoot()) << "the level's first tap did not fire";
        EXPECT_EQ(w.Count("OnShotFirstTarget"), 1);
        w.Advance(1.0f);
        EXPECT_TRUE(w.Shown("/Canvas/MainPanel/RateBox")) << "only its own controls close it";
        ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/RateBox/LaterButton"));
        EXPECT_FALSE(w.Shown("/Canvas/MainPanel/RateBox"));
    }
}

struct OpensCase {
    const char* button;
    const char* panel;
};

class MenuButtonOpens : public ::testing::TestWithParam<OpensCase> {};

TEST_P(MenuButtonOpens, ItsPanelWithoutFiring) {
    StartWorld w(Player(4));
    w.RunLoading();
    w.Advance(1.0f);
    ASSERT_FALSE(w.Shown(GetParam().panel));
    ASSERT_TRUE(w.TapOn(Button(GetParam().button)));
    EXPECT_TRUE(w.Shown(GetParam().panel));
    EXPECT_EQ(w.Count("OnPlayerFireBegan"), 0) << "the press reached the world";
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuButtonOpens,
                         ::testing::Values(OpensCase{"SettingButton", "/Canvas/Settings"},
                                           OpensCase{"AchievementButton", "/Canvas/Achievements"},
                                           OpensCase{"TargetButton", "/Canvas/SkinShop"},
                                           OpensCase{"GunButton", "/Canvas/WeaponShop"}));

}  // namespace
