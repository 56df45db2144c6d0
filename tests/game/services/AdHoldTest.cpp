// An interstitial in front of the shipped start scene, headless on a fixed step with a player to close it:
// the level behind it waits (game time, the loading screen, the music) until it closes, and then goes on
// as if no ad had been; Esc does nothing during the countdown, closes the ad like its close control
// after it, and never pauses under the ad.
#include <gtest/gtest.h>

#include "game/services/AdsManager.hpp"
#include "platform/ads/InterstitialService.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/EscapeMenu.hpp"
#include "tests/game/ui/StartWorld.hpp"

using platform::InterstitialSettings;

namespace {

constexpr int kEsc = platform::EscapeMenu::kEscape;

struct AdHold : ::testing::Test {
    menu_test::StartWorld w{menu_test::Player(2)};

    void SetUp() override {
        InterstitialSettings::Of(w.world()).closesByItself = false;  // a player at the window
        w.RunLoading();
    }
    game::AdsManager& ads() { return *game::AdsManager::Instance(); }
    platform::InterstitialService& service() { return *ads().service(); }
    bool Held() { return w.engine->pause().held(); }
    double Now() { return w.world().time().time; }
    int CountdownFrames() {
        return static_cast<int>(InterstitialSettings::Of(w.world()).closeCountdown / menu_test::kDt) + 2;
    }
    void Key(int key) {
        w.engine->input().KeyDown(key);
        w.Step();
        w.engine->input().KeyUp(key);
        w.Step();
    }
    // Fails the level with an ad loaded for the next opportunity and presses Retry, which counts it.
    void RetryIntoAnAd() {
        for (int i = 0; i < 3; ++i) ads().ShowFullscreen();  // the third requests the ad
        w.Step(InterstitialSettings::Of(w.world()).loadFrames);
        ASSERT_TRUE(service().IsLoaded(ads().interstitialAd));
        w.hub().LevelFailed();
        w.Step();
        ASSERT_TRUE(w.TapOn("/Canvas/LevelFailed/RetryBtn"));
        ASSERT_TRUE(service().showing());
    }
    // Game time from the Retry press to the level's start, pressing `close` once the ad is up.
    template <class Close>
    double RetryToStart(bool withAd, Close close) {
        const int started = w.Count("OnLevelStarted");
        if (withAd) {
            RetryIntoAnAd();
        } else {
            w.hub().LevelFailed();
            w.Step();
            EXPECT_TRUE(w.TapOn("/Canvas/LevelFailed/RetryBtn"));
        }
        const double pressed = Now() - menu_test::kDt;
        if (withAd) close();
        for (int i = 0; i < 600 && w.Count("OnLevelStarted") == started; ++i) w.Step();
        EXPECT_EQ(w.Count("OnLevelStarted"), started + 1) << "the level never started";
        return Now() - pressed;
    }
};

TEST_F(AdHold, TheLevelWaitsBehindTheAdAndGoesOnWhenItCloses) {
    const auto* music = w.Find("/GameManager")->GetComponent<platform::AudioSource>();
    const int started = w.Count("OnLevelStarted");
    RetryIntoAnAd();
    const double frozen = Now();
    // Far longer than the loading screen: nothing behind the ad moves on.
    w.Step(CountdownFrames() * 3);
    EXPECT_TRUE(Held());
    EXPECT_EQ(Now(), frozen) << "game time ran on behind the ad";
    EXPECT_EQ(w.Count("OnLevelStarted"), started) << "the next level started behind the ad";
    EXPECT_TRUE(w.Shown("/Canvas/LoadingPanel"));
    EXPECT_TRUE(music->isPaused()) << "the music played on under the ad";
    EXPECT_FALSE(w.Shown("/Canvas/Pause/Panel")) << "the ad is not the player's pause";
    ASSERT_TRUE(service().closeButton()->clickable()) << "the countdown stood still with the game";

    ASSERT_TRUE(w.TapOn("/HouseAd/Close"));
    EXPECT_FALSE(service().showing());
    EXPECT_FALSE(w.engine->pause().paused());
    w.Step();
    EXPECT_GT(Now(), frozen);
    EXPECT_FALSE(music->isPaused());
    EXPECT_TRUE(music->isPlaying());
    w.RunLoading();
    EXPECT_EQ(w.Count("OnLevelStarted"), started + 1);
}

TEST_F(AdHold, TheLoadingScreenTakesAsLongInGameTimeWithAnAdAsWithout) {
    const double withAd = RetryToStart(true, [this] {
        w.Step(CountdownFrames());
        ASSERT_TRUE(w.TapOn("/HouseAd/Close"));
    });
    const double plain = RetryToStart(false, [] {});  // the opportunity after a show shows nothing
    EXPECT_NEAR(withAd, plain, 1.5 * menu_test::kDt);
}

TEST_F(AdHold, EscWaitsForTheCloseControlThenClosesTheAdAndNeverPausesUnderIt) {
    RetryIntoAnAd();
    Key(kEsc);
    EXPECT_TRUE(service().showing()) << "Esc closed the ad before its countdown ran";
    EXPECT_EQ(w.engine->pause().reason(), platform::Pause::Reason::None) << "Esc paused under the ad";
    EXPECT_FALSE(w.Shown("/Canvas/Pause/Panel"));
    w.Step(CountdownFrames());
    int closed = 0;
    service().SetCallbacks(service().shownId(), {.onAdClosed = [&] { ++closed; }});
    Key(kEsc);
    EXPECT_FALSE(service().showing());
    EXPECT_EQ(closed, 1) << "Esc closes through the ad's own close, as a click does";
    EXPECT_FALSE(w.engine->pause().paused()) << "the same Esc also paused the game";
    EXPECT_FALSE(w.Shown("/Canvas/Pause/Panel"));
    Key(kEsc);
    EXPECT_TRUE(w.engine->pause().paused()) << "with the ad gone Esc pauses again";
}

TEST_F(AdHold, AFocusLossDuringTheAdLeavesThePlayerPausedOnceItCloses) {
    RetryIntoAnAd();
    w.engine->input().FocusChanged(false);
    w.Step(CountdownFrames());
    w.engine->input().FocusChanged(true);
    w.Step();
    ASSERT_TRUE(w.TapOn("/HouseAd/Close"));
    EXPECT_FALSE(service().showing());
    EXPECT_EQ(w.engine->pause().reason(), platform::Pause::Reason::FocusLost);
    EXPECT_TRUE(w.Shown("/Canvas/Pause/Panel")) << "the player was away: the game waits for their click";
    const double frozen = Now();
    w.Step(10);
    EXPECT_EQ(Now(), frozen);
    w.TapAt(w.WorldPoint());
    EXPECT_FALSE(w.engine->pause().paused());
}

}  // namespace
