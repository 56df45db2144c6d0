// The score label and the hints on the shipped scenes: the stored score at a level start and the
// running score after shots and destroyed targets; tap-to-shoot, the first level's obstacle hint, and
// the boss warning that slides from one width right to one width left however often it shows.
#include <gtest/gtest.h>

#include "game/ui/Hints.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::Player;
using menu_test::StartWorld;

const char* const kScore = "/Canvas/Hud/Score/Value";

TEST(GameScore, StoredScoreThenTheRunningScoreGrowingByThePlayersLevel) {
    // Level 4: station 1 takes three shots, so the first two are not lethal.
    StartWorld w(Player(4, 5, 120));
    w.RunLoading();
    EXPECT_EQ(w.Text(kScore), "120");
    ASSERT_TRUE(w.Shoot());
    EXPECT_EQ(w.Text(kScore), "120");
    ASSERT_TRUE(w.Shoot());
    ASSERT_TRUE(w.Shoot());
    ASSERT_EQ(w.Count("OnDestroyTarget"), 1);
    EXPECT_EQ(w.Text(kScore), "124");
}

TEST(GameScore, AFailedLevelLeavesTheStoredScoreForTheNextStart) {
    StartWorld w(Player(4, 5, 120));
    w.RunLoading();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.Shoot());
    ASSERT_EQ(w.Text(kScore), "124");
    w.hub().LevelFailed();
    w.Step();
    w.NextLevel("/Canvas/LevelFailed/RetryBtn");
    EXPECT_EQ(w.store().HighScore(), 120);
    EXPECT_EQ(w.Text(kScore), "120");
}

struct AvoidCase {
    int level;
    // "Avoid" shown after: the first shot at station 1, a second one there, the first at station 2.
    bool afterFirst, afterSecond, atStationTwo;
};

class AvoidHint : public ::testing::TestWithParam<AvoidCase> {};

// Shots are the hub's PlayerFire, as the controller raises it: at level 1 station 1 falls to one shot.
TEST_P(AvoidHint, ShowsOnlyInTheFirstLevelAtStationOne) {
    const AvoidCase c = GetParam();
    StartWorld w(Player(c.level));
    w.RunLoading();
    EXPECT_TRUE(w.Shown("/Canvas/Hints/TapToShoot"));
    EXPECT_FALSE(w.Shown("/Canvas/Hints/Avoid"));
    w.hub().PlayerFire();
    EXPECT_FALSE(w.Shown("/Canvas/Hints/TapToShoot"));
    EXPECT_EQ(w.Shown("/Canvas/Hints/Avoid"), c.afterFirst);
    w.hub().PlayerFire();
    EXPECT_EQ(w.Shown("/Canvas/Hints/Avoid"), c.afterSecond);
    w.hub().CallNextTarget(false);
    ASSERT_EQ(w.hub().currentTargetID, 2);
    w.hub().PlayerFire();
    EXPECT_EQ(w.Shown("/Canvas/Hints/Avoid"), c.atStationTwo);
}

INSTANTIATE_TEST_SUITE_P(Levels, AvoidHint,
                         ::testing::Values(AvoidCase{1, true, true, false}, AvoidCase{2, false, false, false},
                                           AvoidCase{5, false, false, false}));

TEST(Hints, ANewLevelShowsOnlyTapToShoot) {
    StartWorld w(Player(1));
    w.RunLoading();
    w.hub().PlayerFire();
    w.hub().ReachFinalTarget(w.hub().currentTargetID);
    ASSERT_TRUE(w.Shown("/Canvas/Hints/Avoid"));
    ASSERT_TRUE(w.Shown("/Canvas/Hints/Boss"));
    w.hub().LevelFailed();
    w.Step();
    w.NextLevel("/Canvas/LevelFailed/RetryBtn");
    EXPECT_TRUE(w.Shown("/Canvas/Hints/TapToShoot"));
    EXPECT_FALSE(w.Shown("/Canvas/Hints/Avoid"));
    EXPECT_FALSE(w.Shown("/Canvas/Hints/Boss"));
}

// Where the warning stands over its slide, measured from its showing.
struct BossPoint {
    float at;
    float x;  // in screen widths
};
const BossPoint kBossSlide[] = {{0.0f, 1.0f}, {0.5f, 0.0f}, {1.5f, 0.0f}, {2.0f, -1.0f}, {3.0f, -1.0f}};

void ExpectSlide(StartWorld& w, const char* which) {
    const float width = w.Find("/Canvas/Hints")->GetComponent<game::Hints>()->ScreenWidth();
    float t = 0;
    for (const BossPoint& p : kBossSlide) {
        w.Advance(p.at - t);
        t = p.at;
        EXPECT_NEAR(w.LocalX("/Canvas/Hints/Boss"), p.x * width, 1.0f) << which << " at " << p.at << " s";
    }
    EXPECT_TRUE(w.Shown("/Canvas/Hints/Boss")) << which << ": stays on, off screen";
}

TEST(Hints, TheBossWarningSlidesTheSameWayEachTime) {
    StartWorld w(Player(2));
    w.RunLoading();
    EXPECT_FLOAT_EQ(w.Find("/Canvas/Hints")->GetComponent<game::Hints>()->ScreenWidth(), 540.0f);
    w.hub().ReachFinalTarget(w.hub().currentTargetID);
    ExpectSlide(w, "first showing");
    w.hub().ReachFinalTarget(w.hub().currentTargetID);
    ExpectSlide(w, "second showing");

    // A warning raised while one is sliding ends that one and starts over.
    w.hub().ReachFinalTarget(w.hub().currentTargetID);
    w.Advance(0.25f);
    w.hub().ReachFinalTarget(w.hub().currentTargetID);
    ExpectSlide(w, "after an interrupted one");
}

TEST(Hints, TheFinalStationOfARealLevelRaisesTheWarning) {
    StartWorld w(Player(1));
    w.RunLoading();
    ASSERT_TRUE(w.ShootUntil([&] { return w.Count("OnReachFinalTarget") > 0; }, 30.0f));
    EXPECT_TRUE(w.Shown("/Canvas/Hints/Boss"));
    EXPECT_GT(w.LocalX("/Canvas/Hints/Boss"), 0.0f) << "still coming in from the right";
}

}  // namespace
