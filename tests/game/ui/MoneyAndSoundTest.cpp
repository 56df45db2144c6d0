// The money labels and the sound switches on the shipped scenes: which label shows and what it reads
// after each event that touches money; the volume a gem pickup and a shot play at under the player's
// sound setting, for a gem in a level root that was switched on only when its level began.
#include <gtest/gtest.h>

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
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
    std::string held;   // during play, the total shown beside the level's count
};

TEST(Money, LabelsFollowLoadingShotsGemsRewardsAndSpending) {
    // Level 2: station 1 holds a gem on the shot's path and takes two shots. The first shot must not
    // read as a loss: the total stays in sight beside the level's count.
    StartWorld w(Player(2, 5));
    const MoneyStep steps[] = {
        {"loading done", [](StartWorld& s) { s.RunLoading(); }, true, "5", ""},
        {"first shot picks the gem", [](StartWorld& s) { ASSERT_TRUE(s.Shoot()); }, false, "+1", "5"},
        {"second shot at station 1",
         [](StartWorld& s) {
             ASSERT_TRUE(s.Shoot());
             ASSERT_EQ(s.hub().currentTargetID, 2);
         },
         false, "+1", "5"},
        {"level complete pays but keeps the count",
         [](StartWorld& s) {
             s.hub().LevelComplete();
             s.Step();
         },
         false, "+1", "5"},
        {"reward claimed",
         [](StartWorld& s) {
             s.store().UpdateMoney(10);
             s.hub().GemRewarded({"Score100", 10});
         },
         true, "16", ""},
        {"the first shot of the next level",
         [](StartWorld& s) {
             s.NextLevel("/Canvas/LevelComplete/ContinueBtn");
             // The hub's shot as the controller raises it: the count starts again from the level's 0.
             s.hub().PlayerFire();
         },
         false, "+0", "16"},
        {"something bought",
         [](StartWorld& s) {
             s.store().UpdateMoney(-4);
             s.hub().GemSpent({game::ItemKind::Weapon, 2, 10});
         },
         true, "12", ""},
    };
    for (const MoneyStep& step : steps) {
        step.act(w);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(w.Shown("/Canvas/Hud/Money/Total"), step.totalShown) << step.what;
        EXPECT_EQ(w.Shown("/Canvas/Hud/Money/InGame"), !step.totalShown) << step.what;
        const char* shown = step.totalShown ? "/Canvas/Hud/Money/Total" : "/Canvas/Hud/Money/InGame";
        EXPECT_EQ(w.Text(shown), step.label) << step.what;
        // The total never leaves the pill: beside the level's count during play, alone otherwise.
        EXPECT_EQ(w.Shown("/Canvas/Hud/Money/InGame/Held"), !step.totalShown) << step.what;
        if (!step.totalShown) {
            EXPECT_EQ(w.Text("/Canvas/Hud/Money/InGame/Held"), step.held) << step.what;
        }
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

// An achievement row's claim sound follows the setting too: the rows are made under the hidden panel
// at start-up, and the player may flip the setting later, while the panel is closed.
struct RowSoundCase {
    const char* name;
    bool sfxAtStart;
    bool seenFirst;  // the panel opened and closed before, so its rows have woken
    bool flip;       // through the settings panel after the rows exist
    float volume;
};

TEST(SoundSetting, AchievementRowClaimPlaysAtTheSwitchedVolume) {
    const RowSoundCase cases[] = {
        {"off from the start", false, false, false, 0.0f},
        {"on from the start", true, false, false, 1.0f},
        {"turned off later", true, false, true, 0.0f},
        {"turned on later", false, false, true, 1.0f},
        {"turned off after the rows were seen", true, true, true, 0.0f},
    };
    for (const RowSoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::UserData record = Player(6);  // the level-5 goal is reached and waits for its claim
        record.sfx = c.sfxAtStart;
        StartWorld w(record);
        w.RunLoading();
        if (c.seenFirst) {
            ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/AchievementButton"));
            ASSERT_TRUE(w.TapOn("/Canvas/Achievements/CloseBtn"));
        }
        if (c.flip) {
            ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/SettingButton"));
            ASSERT_TRUE(w.TapOn("/Canvas/Settings/Sound/Toggle"));
            ASSERT_TRUE(w.TapOn("/Canvas/Settings/CloseBtn"));
        }
        ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/AchievementButton"));
        game::AchievementItem* waiting = nullptr;
        for (const auto& row : game::AchievementManager::Instance()->allItems)
            if (row->Achieved() && !row->Claimed()) waiting = row.Get();
        ASSERT_NE(waiting, nullptr);
        platform::Audio& audio = w.engine->audio();
        audio.ClearPlayLog();
        ASSERT_TRUE(w.TapOn(waiting->claimButton->Path()));
        ASSERT_TRUE(waiting->Claimed());
        int coins = 0;
        for (const platform::PlayRecord& r : audio.playLog()) {
            if (r.clip != platform::AudioClip::Coin) continue;
            ++coins;
            EXPECT_FLOAT_EQ(r.volume, c.volume);
        }
        EXPECT_EQ(coins, 1);
    }
}

}  // namespace
