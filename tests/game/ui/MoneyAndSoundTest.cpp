// The money labels and the sound switches on the shipped scenes: which label shows and what it reads
// after each event that touches money; the volume a gem pickup and a shot play at under the player's
// sound setting, for a gem in a level root that was switched on only when its level began.
#include <gtest/gtest.h>

#include "platform/audio/Audio.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::Player;
using menu_test::StartWorld;

struct MoneyStep {
    const char* what;
    void (*act)(StartWorld&);
    bool totalShown;
    std::string label;  // the text of the label that shows
};

TEST(Money, LabelsFollowLoadingShotsGemsRewardsAndSpending) {
    // Level 2: station 1 holds a gem on the shot's path and takes two shots.
    StartWorld w(Player(2, 5));
    const MoneyStep steps[] = {
        {"loading done", [](StartWorld& s) { s.RunLoading(); }, true, "5"},
        {"first shot picks the gem", [](StartWorld& s) { ASSERT_TRUE(s.Shoot()); }, false, "1"},
        {"second shot at station 1",
         [](StartWorld& s) {
             ASSERT_TRUE(s.Shoot());
             ASSERT_EQ(s.hub().currentTargetID, 2);
         },
         false, "1"},
        {"level complete pays but keeps the count",
         [](StartWorld& s) {
             s.hub().LevelComplete();
             s.Step();
         },
         false, "1"},
        {"reward claimed",
         [](StartWorld& s) {
             s.store().UpdateMoney(10);
             s.hub().GemRewarded();
         },
         true, "16"},
        {"the first shot of the next level",
         [](StartWorld& s) {
             s.NextLevel("/Canvas/LevelComplete/ContinueBtn");
             // The hub's shot as the controller raises it: the count starts again from the level's 0.
             s.hub().PlayerFire();
         },
         false, "0"},
        {"something bought",
         [](StartWorld& s) {
             s.store().UpdateMoney(-4);
             s.hub().GemSpent();
         },
         true, "12"},
    };
    for (const MoneyStep& step : steps) {
        step.act(w);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(w.Shown("/Canvas/Hud/Money/Total"), step.totalShown) << step.what;
        EXPECT_EQ(w.Shown("/Canvas/Hud/Money/InGame"), !step.totalShown) << step.what;
        const char* shown = step.totalShown ? "/Canvas/Hud/Money/Total" : "/Canvas/Hud/Money/InGame";
        EXPECT_EQ(w.Text(shown), step.label) << step.what;
    }
}

struct SoundCase {
    bool sfx;
    float volume;
};

class SoundSetting : public ::testing::TestWithParam<SoundCase> {};

// The first shot of level 2 picks the gem of station 1, whose level root was off until the level began.
TEST_P(SoundSetting, GemPickupAndShotPlayAtTheSwitchedVolume) {
    game::UserData record = Player(2);
    record.sfx = GetParam().sfx;
    StartWorld w(record);
    w.RunLoading();
    platform::Audio& audio = w.engine->audio();
    audio.ClearPlayLog();
    ASSERT_TRUE(w.Shoot());
    w.Step();
    ASSERT_EQ(w.Count("OnGemHit"), 1);
    int coins = 0, shots = 0;
    for (const platform::PlayRecord& r : audio.playLog()) {
        if (r.clip == platform::AudioClip::Coin) {
            ++coins;
            EXPECT_FLOAT_EQ(r.volume, GetParam().volume) << "gem pickup";
        }
        if (r.clip == platform::AudioClip::Shot) {
            ++shots;
            EXPECT_FLOAT_EQ(r.volume, GetParam().volume) << "shot";
        }
    }
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(shots, 1);
}

INSTANTIATE_TEST_SUITE_P(Sfx, SoundSetting, ::testing::Values(SoundCase{false, 0.0f}, SoundCase{true, 1.0f}));

}  // namespace
