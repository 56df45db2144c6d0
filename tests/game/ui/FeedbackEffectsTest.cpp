// What play shows around the moments that matter, through the shipped scenes on the frame loop: the
// obstacle that failed the level flashes and lands back on its colours before the failed panel pops
// in; a boss's break shakes the camera briefly and puts it back exactly, unless vibration is off; coins
// fly from a collected gem to the money pill and are gone when they land.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/LevelLoader.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/targets/BossShapeController.hpp"
#include "game/targets/Obstacle.hpp"
#include "game/ui/CoinFlight.hpp"
#include "game/ui/UIManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::kDt;
using menu_test::Player;
using menu_test::StartWorld;

// Gives the first level root active in the hierarchy, or null before a level is up.
platform::GameObject* ActiveRoot() {
    for (const auto& root : game::LevelManager::Instance()->levelRoots)
        if (root && root->gameObject().activeInHierarchy()) return &root->gameObject();
    return nullptr;
}

// Inactive obstacles and meshes are included, so obstacles of stations not yet called are compared
// too. The keys point into the loaded level, so use the map only while that level lives.
std::map<platform::MeshRenderer*, glm::vec4> ObstacleTints(platform::GameObject& root) {
    std::map<platform::MeshRenderer*, glm::vec4> tints;
    for (auto* o : root.GetComponentsInChildren<game::Obstacle>(true))
        for (auto* mesh : o->gameObject().GetComponentsInChildren<platform::MeshRenderer>(true))
            tints[mesh] = mesh->color;
    return tints;
}

// Clears station 1 (whose obstacles never cross the line of fire), then fires when a shot would meet
// an obstacle; false when none came within `seconds`.
bool ShootAnObstacle(StartWorld& w, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
        const game::PlayerController& p = w.player();
        // While this object is active a tap would not count as a shot, so the loop just steps on.
        const bool blocked = p.gunFireBlock && p.gunFireBlock->activeInHierarchy();
        const auto shot = p.PreviewShot();
        const bool ready = p.readyToFire && !blocked;
        // The preview tells what a shot fired now would meet, so the tap is sent only on a frame
        // where an obstacle is in the way. Station 1 is left out, and the first such tap decides
        // the result.
        if (ready && shot.obstacle && w.hub().currentTargetID > 1) {
            w.TapAt(w.WorldPoint());
            return w.Count("OnLevelFailed") == 1;
        }
        // At station 1 it fires only with the target in line and no obstacle before it. From
        // station 2 on it never shoots a target, so the level cannot be completed while it waits.
        if (ready && shot.target && !shot.obstacle && w.hub().currentTargetID == 1)
            w.TapAt(w.WorldPoint());
        else
            w.Step();
    }
    return false;
}

TEST(FailFlash, TheObstacleHitFlashesThenThePanelPopsIn) {
    StartWorld w(Player(4));
    w.RunLoading();
    platform::GameObject* root = ActiveRoot();
    ASSERT_NE(root, nullptr);
    // Taken before the shot, as the reference both for being lit and for being restored.
    const auto rest = ObstacleTints(*root);
    ASSERT_FALSE(rest.empty());
    ASSERT_TRUE(ShootAnObstacle(w, 20.0f)) << "no obstacle crossed the line of fire";

    // One flash lasts kFlashSeconds / kFlashes, so half of that lands in the middle of the first
    // one, where a tint must differ.
    w.Advance(0.5f * game::Obstacle::kFlashSeconds / game::Obstacle::kFlashes);
    int lit = 0;
    for (const auto& [mesh, tint] : rest) lit += mesh->color != tint;
    EXPECT_GT(lit, 0) << "the obstacle hit is lit";
    platform::GameObject* panel = w.Find("/Canvas/LevelFailed");
    ASSERT_TRUE(panel->activeSelf()) << "the panel is up (its Retry answers keys) but not drawn yet";
    // The panel is hidden by its scale and not by switching it off, so it can be active and take
    // keys without covering the flash.
    EXPECT_LT(panel->transform().localScale().x, 0.01f);
    const platform::UiRect retry =
        w.Find("/Canvas/LevelFailed/RetryBtn")->GetComponent<platform::RectTransform>()->ScreenRect();
    EXPECT_LT(retry.size().x * retry.size().y, 1.0f) << "Retry is not drawn while the obstacle flashes";

    // Together with the half flash above, this passes the end of the whole flash, so no mesh may
    // keep a lit colour.
    w.Advance(game::Obstacle::kFlashSeconds);
    for (const auto& [mesh, tint] : rest)
        EXPECT_EQ(mesh->color, tint) << "every obstacle is back on its tint";

    w.Advance(game::UIManager::kFailedPanelDelay + game::UIManager::kFailedPopSeconds);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
    ASSERT_TRUE(w.TapOn("/Canvas/LevelFailed/RetryBtn"));
    w.RunLoading();
    EXPECT_FALSE(w.Shown("/Canvas/LevelFailed"));
    // Retry hides the panel but must leave its scale at full size, not at the near-zero value it
    // had during the flash.
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
}

// The lowest player level whose level ends with a boss.
int BossLevel() {
    // Each try starts a complete world for a player of that level, and it is gone again before the
    // next one. Returns 0 when levels 2 to 8 have no boss, which the caller asserts against.
    for (int level = 2; level <= 8; ++level) {
        StartWorld w(Player(level));
        w.RunLoading();
        platform::GameObject* root = ActiveRoot();
        if (root && !root->GetComponentsInChildren<game::BossShapeController>(true).empty()) return level;
    }
    return 0;
}

// The parameter is the player's vibration setting.
class BossShake : public ::testing::TestWithParam<bool> {};

TEST_P(BossShake, TheBreakShakesTheCameraOnlyWithVibrationOn) {
    // Static, so the costly search runs once and both settings share its result.
    static const int level = BossLevel();
    ASSERT_GT(level, 0) << "no level with a boss among the first ones";
    game::UserData record = Player(level);
    record.vibrate = GetParam();
    StartWorld w(record);
    w.RunLoading();
    platform::Camera* camera = platform::Camera::main(w.world());
    ASSERT_NE(camera, nullptr);
    // Read before the first shot, so movement caused by ordinary shots would show up in the swing
    // as well.
    const glm::vec3 rest = camera->transform().localPosition();
    float swing = 0.0f;
    const bool completed = w.ShootUntil(
        [&] {
            // The stop condition doubles as the sampler: each time ShootUntil asks whether to
            // stop, the largest distance from rest is updated.
            swing = std::max(swing, glm::length(camera->transform().localPosition() - rest));
            return w.Count("OnLevelComplete") == 1;
        },
        90.0f);
    ASSERT_TRUE(completed);
    w.Advance(game::BossShapeController::kShakeSeconds);
    // Goes on sampling for ten steps after the shake's time is over, so a shake that runs too long
    // or starts late still counts.
    for (int i = 0; i < 10; ++i, w.Step())
        swing = std::max(swing, glm::length(camera->transform().localPosition() - rest));
    if (GetParam()) {
        EXPECT_GT(swing, 0.05f) << "the break shook the camera";
        // The offset may never be longer than the kShake vector; the small margin covers float
        // rounding.
        EXPECT_LE(swing, glm::length(game::BossShapeController::kShake) + 1e-3f) << "briefly and small";
    } else {
        // Compared exactly, since with vibration off nothing may write even a tiny offset.
        EXPECT_EQ(swing, 0.0f) << "vibration off: the camera stays still";
    }
    EXPECT_EQ(camera->transform().localPosition(), rest) << "back on its place exactly";
}

// Coins are children of the money mark, told from its other children by name. Call it again after
// stepping, because landed coins are removed and old pointers must not be used.
std::vector<platform::GameObject*> Coins(StartWorld& w) {
    std::vector<platform::GameObject*> out;
    platform::GameObject* mark = w.Find("/Canvas/Hud/Money/Diamond");
    for (std::size_t i = 0; i < mark->childCount(); ++i)
        if (mark->GetChild(i)->name() == "Coin") out.push_back(mark->GetChild(i));
    return out;
}
// Measured on screen, so a coin and the pill can be compared whatever their parents and anchors
// are.
glm::vec2 Centre(platform::GameObject* o) {
    return o->GetComponent<platform::RectTransform>()->ScreenRect().center();
}

TEST(CoinFlight, CoinsFlyFromTheGemToThePillAndAreGoneWhenTheyLand) {
    // Level 2: the shot at station 1 meets a gem.
    StartWorld w(Player(2));
    w.RunLoading();
    ASSERT_TRUE(w.Shoot());
    ASSERT_EQ(w.Count("OnGemHit"), 1);
    platform::GameObject* mark = w.Find("/Canvas/Hud/Money/Diamond");
    const glm::vec2 pill = Centre(mark);
    std::vector<platform::GameObject*> coins = Coins(w);
    ASSERT_EQ(coins.size(), static_cast<std::size_t>(game::CoinFlight::kCoins));
    std::vector<float> start;
    for (auto* coin : coins) {
        start.push_back(glm::distance(Centre(coin), pill));
        // Screen y grows upwards here, so a coin near the gem lies well below the pill.
        EXPECT_LT(Centre(coin).y, pill.y - 150.0f) << "a coin starts down where the gem was, not at the pill";
    }
    w.Advance(0.5f * game::CoinFlight::kFlightSeconds);
    coins = Coins(w);
    ASSERT_EQ(coins.size(), start.size()) << "still on their way";
    // Coins are matched to their start distances by child order, with the equal count checked
    // first. Each must have moved by now, so the stagger has to let the last one leave within half
    // a flight.
    for (std::size_t i = 0; i < coins.size(); ++i)
        EXPECT_LT(glm::distance(Centre(coins[i]), pill), start[i]) << "coin " << i << " comes closer";
    // Allows a full flight plus one stagger for each coin, which covers the last to leave even
    // without the half flight already passed.
    w.Advance(game::CoinFlight::kFlightSeconds + game::CoinFlight::kCoins * game::CoinFlight::kStagger);
    w.Step();
    EXPECT_TRUE(Coins(w).empty()) << "landed coins are gone";
    w.Advance(0.5f);
    EXPECT_EQ(mark->transform().localScale(), glm::vec3(1.0f)) << "the mark's punch lands on its size";
    // The amount follows the one gem hit, not the number of coins drawn for it.
    EXPECT_EQ(w.Text("/Canvas/Hud/Money/InGame"), "+1");
}

// Names the two runs On and Off, so a failure tells which setting broke.
INSTANTIATE_TEST_SUITE_P(Vibration, BossShake, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
