// The settings panel on the shipped scenes: each toggle shows the saved flag, changes it, and the
// change survives a restart with nothing else saving; the music toggle stops and starts the loop, the
// sound toggle reaches the gem of the level being played; the store link and the version line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/ui/UIManager.hpp"
#include "platform/services/OpenUrl.hpp"

#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Toggle.hpp"
#include "tests/game/ui/StartWorld.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

using menu_test::Player;
using menu_test::StartWorld;

// Each test taps the real controls of the settings panel, then checks the toggle, the stored flag
// and the sound that results. RunLoading has to come before OpenSettings, which waits for the menu
// and taps its button. A restart replaces the engine over the same folder, so toggles and the
// store are looked up afresh each time instead of being kept in variables. ToggleOf gives null
// when the row or its toggle is missing.
platform::Toggle* ToggleOf(StartWorld& w, const std::string& row) {
    platform::GameObject* o = w.Find("/Canvas/Settings/" + row + "/Toggle");
    return o ? o->GetComponent<platform::Toggle>() : nullptr;
}
bool MusicPlaying(StartWorld& w) {
    return w.Find("/GameManager")->GetComponent<platform::AudioSource>()->isPlaying();
}
void OpenSettings(StartWorld& w) {
    w.Advance(1.0f);  // the menu has come in
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/SettingButton"));
    ASSERT_TRUE(w.Shown("/Canvas/Settings"));
}

struct FlagCase {
    const char* row;
    // A pointer to the store's getter, so one test body serves all three settings.
    bool (game::UserDataManager::*flag)() const;
};

class SettingsToggle : public ::testing::TestWithParam<FlagCase> {};

TEST_P(SettingsToggle, ShowsTheSavedFlagAndKeepsEachChangeOverARestart) {
    const FlagCase c = GetParam();
    StartWorld w(Player(1));
    w.RunLoading();
    OpenSettings(w);
    ASSERT_NE(ToggleOf(w, c.row), nullptr);
    EXPECT_TRUE(ToggleOf(w, c.row)->isOn) << "a new player has every setting on";

    ASSERT_TRUE(w.TapOn("/Canvas/Settings/" + std::string(c.row) + "/Toggle"));
    EXPECT_FALSE(ToggleOf(w, c.row)->isOn);
    // The inner brackets are needed because a call binds tighter than the .* operator.
    EXPECT_FALSE((w.store().*c.flag)());

    w.Restart();
    // Read before the loading screen runs, so the value comes from what the tap left on disk.
    EXPECT_FALSE((w.store().*c.flag)()) << "not saved at once";
    w.RunLoading();
    OpenSettings(w);
    EXPECT_FALSE(ToggleOf(w, c.row)->isOn);
    // Back on again, so that saving is proved in both directions.
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/" + std::string(c.row) + "/Toggle"));
    w.Restart();
    EXPECT_TRUE((w.store().*c.flag)());
}

INSTANTIATE_TEST_SUITE_P(Flags, SettingsToggle,
                         ::testing::Values(FlagCase{"Music", &game::UserDataManager::Music},
                                           FlagCase{"Sound", &game::UserDataManager::Sfx},
                                           FlagCase{"Vibrate", &game::UserDataManager::Vibrate}));

TEST(Settings, TheMusicToggleStopsAndStartsTheLoopAndARestartKeepsItSilent) {
    StartWorld w(Player(1));
    w.RunLoading();
    ASSERT_TRUE(MusicPlaying(w));
    OpenSettings(w);
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/Music/Toggle"));
    w.Step();
    EXPECT_FALSE(MusicPlaying(w));
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/Music/Toggle"));
    w.Step();
    EXPECT_TRUE(MusicPlaying(w));
    // The third tap leaves the setting off, which is the state the restart must pick up.
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/Music/Toggle"));

    w.Restart();
    // Only three frames, so music that starts early in loading is caught as well.
    w.Step(3);
    EXPECT_FALSE(MusicPlaying(w)) << "the music started with the setting off";
}

TEST(Settings, SoundOffReachesTheGemOfTheLevelPlayedNext) {
    StartWorld w(Player(2));
    w.RunLoading();
    OpenSettings(w);
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/Sound/Toggle"));
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/CloseBtn"));
    // Drops the sounds made so far, so that only those of the coming shot are counted.
    w.engine->audio().ClearPlayLog();
    ASSERT_TRUE(w.Shoot());
    w.Step();
    ASSERT_EQ(w.Count("OnGemHit"), 1);
    int heard = 0;
    // Muted sounds are still logged, at volume 0.
    for (const platform::PlayRecord& r : w.engine->audio().playLog())
        if (r.clip == platform::AudioClip::Coin || r.clip == platform::AudioClip::Shot) {
            ++heard;
            EXPECT_FLOAT_EQ(r.volume, 0.0f) << platform::AudioClipName(r.clip);
        }
    // Without this count the loop would also pass on a log with neither clip in it.
    EXPECT_EQ(heard, 2);
}

TEST(Settings, RateUsOpensTheStoreOnceAndTheVersionLineReads) {
    RL_SKIP_UNLESS(DesktopOpener);
    StartWorld w(Player(1));
    w.RunLoading();
    OpenSettings(w);
    const std::string version = w.Text("/Canvas/Settings/Version");
    EXPECT_EQ(version.rfind("Version ", 0), 0u) << version;
    EXPECT_GT(version.size(), 8u) << version;
    const int before = w.StoreOpenings();
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/RateUs"));
    EXPECT_EQ(w.StoreOpenings(), before + 1);
}

// A desktop with nothing to open the store link (no xdg-open on PATH) says so on screen for a moment
// instead of doing nothing.
TEST(Settings, RateUsWithNoOpenerSaysSoOnScreen) {
    RL_SKIP_UNLESS(DesktopOpener);
    StartWorld w(Player(1));
    w.RunLoading();
    OpenSettings(w);
    ASSERT_FALSE(w.Shown("/Canvas/OpenerNotice"));
    // The desktop's own opener, where the headless engine only logs; PATH leads to no opener at all.
    platform::UrlOpener desktop{.logOnly = false};
    w.world().systems().Set(&desktop);
    const char* const was = std::getenv("PATH");
    const std::string path = was ? was : "";
    setenv("PATH", "/nonexistent", 1);
    const bool tapped = w.TapOn("/Canvas/Settings/RateUs");
    setenv("PATH", path.c_str(), 1);
    w.Step();
    ASSERT_TRUE(tapped);
    EXPECT_TRUE(w.Shown("/Canvas/OpenerNotice"));
    const std::string text = w.Text("/Canvas/OpenerNotice");
    EXPECT_NE(text.find("store"), std::string::npos) << text;
    w.Advance(game::UIManager::kOpenerNoticeSeconds + 0.5f);
    EXPECT_FALSE(w.Shown("/Canvas/OpenerNotice")) << "the notice goes away by itself";
    // An opener that takes the address: nothing is said.
    desktop.logOnly = true;
    ASSERT_TRUE(w.TapOn("/Canvas/Settings/RateUs"));
    w.Step();
    EXPECT_FALSE(w.Shown("/Canvas/OpenerNotice"));
    EXPECT_EQ(w.StoreOpenings(), 1);
    w.world().systems().Set<platform::UrlOpener>(nullptr);
}

}  // namespace
