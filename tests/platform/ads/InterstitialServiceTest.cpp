// The local interstitial service: loads complete a few frames later, a show puts the house ad over
// every control and the world so no press gets through, the close control counts down first, input
// comes back the frame it closes, calls on ads that are missing, unloaded or destroyed do nothing, and
// with the pause option a shown ad holds the game until it is gone.
#include <gtest/gtest.h>

#include "platform/ads/InterstitialService.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/TapInput.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using platform::InterstitialId;
using platform::InterstitialService;
using platform::InterstitialSettings;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr glm::vec2 kOnButton{50, 910};  // the game's own button, bottom left
constexpr glm::vec2 kInTheWorld{270, 500};

// A game screen (one button, a world tap input) and the service; Frame() steps the engine and ticks
// the service, as the ad pacing does every frame.
struct Rig {
    std::unique_ptr<platform::Engine> engine = ui_test::HeadlessEngine({540, 960});
    platform::World& w = engine->world();
    InterstitialService ads{w};
    int clicks = 0, worldTaps = 0, opened = 0, closed = 0, loaded = 0;
    platform::Subscription clickCounter, worldTapCounter;

    explicit Rig(bool closesByItself = false) {
        InterstitialSettings::Of(w).closesByItself = closesByItself;
        w.CreateScene("Game");
        platform::GameObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        auto* play = ui_test::AddRect(w, canvas, "Play", ui_test::Fixed({0, 0}, {0, 0}, {100, 100}, {0, 0}));
        clickCounter = play->AddComponent<platform::Button>()->AddListener([this] { ++clicks; });
        worldTapCounter = w.CreateObject("Player")->AddComponent<platform::TapInput>()->AddListener(
            [this] { ++worldTaps; });
    }
    void Frame() {
        engine->Step(kDt);
        ads.Tick(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Tap(glm::vec2 at) {
        engine->input().ScheduleTap(static_cast<float>(w.time().time), at);
        Frame();
    }
    InterstitialId Loaded() {
        const InterstitialId id = ads.Create("unit");
        ads.SetCallbacks(id, {.onAdLoaded = [this] { ++loaded; },
                              .onAdOpening = [this] { ++opened; },
                              .onAdClosed = [this] { ++closed; }});
        ads.Load(id, {});
        Frames(InterstitialSettings::Of(w).loadFrames);
        return id;
    }
    // Where the close control is, in window pixels.
    glm::vec2 ClosePoint() const {
        auto* rect = ads.closeButton()->gameObject().GetComponent<platform::RectTransform>();
        const glm::vec2 c = rect->ScreenRect().center();
        return {c.x, 960.0f - c.y};
    }
};

TEST(InterstitialService, LoadCompletesOnTheFramesAfterTheRequestAndInitializeReportsOnTheNext) {
    Rig r;
    int initDone = 0;
    r.ads.Initialize([&] { ++initDone; });
    EXPECT_EQ(initDone, 0) << "initialization completes on a later frame";
    const InterstitialId id = r.ads.Create("unit");
    r.ads.SetCallbacks(id, {.onAdLoaded = [&] { ++r.loaded; }});
    r.ads.Load(id, {.testDevices = {"ABC"}, .tagForChildDirectedTreatment = false});
    const int frames = InterstitialSettings::Of(r.w).loadFrames;
    for (int i = 1; i < frames; ++i) {
        r.Frame();
        EXPECT_FALSE(r.ads.IsLoaded(id)) << "frame " << i;
    }
    r.Frame();
    EXPECT_TRUE(r.ads.IsLoaded(id));
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(initDone, 1);
    EXPECT_EQ(r.ads.lastRequest(id)->testDevices, std::vector<std::string>{"ABC"});
    EXPECT_EQ(r.ads.MediationAdapterClassName(id), InterstitialService::kAdapterName);
}

TEST(InterstitialService, NoPressReachesTheGameWhileTheAdIsUpAndTheFirstOneAfterItDoes) {
    Rig r;
    const InterstitialId id = r.Loaded();
    r.ads.Show(id);
    ASSERT_TRUE(r.ads.showing());
    EXPECT_EQ(r.opened, 1);
    r.Tap(kInTheWorld);
    r.Tap(kOnButton);
    EXPECT_EQ(r.worldTaps, 0) << "a tap on the ad fired the weapon";
    EXPECT_EQ(r.clicks, 0) << "a tap on the ad pressed the game's button under it";
    // The close control refuses presses until its countdown has run.
    r.Tap(r.ClosePoint());
    EXPECT_TRUE(r.ads.showing());
    r.Frames(static_cast<int>(InterstitialSettings::Of(r.w).closeCountdown / kDt) + 1);
    ASSERT_TRUE(r.ads.showing()) << "a windowed ad waits for the player";
    r.Tap(r.ClosePoint());
    EXPECT_FALSE(r.ads.showing());
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(r.worldTaps, 0) << "the press that closed the ad went on to the world";
    r.Tap(kInTheWorld);
    EXPECT_EQ(r.worldTaps, 1) << "input did not come back at once";
    EXPECT_FALSE(r.ads.IsLoaded(id)) << "a shown ad is used up";
}

TEST(InterstitialService, HeadlessAdClosesItselfWhenTheCountdownHasRun) {
    Rig r(/*closesByItself=*/true);
    r.ads.Show(r.Loaded());
    const int countdownFrames = static_cast<int>(InterstitialSettings::Of(r.w).closeCountdown / kDt);
    r.Frames(countdownFrames - 2);
    EXPECT_TRUE(r.ads.showing());
    r.Frames(4);
    EXPECT_FALSE(r.ads.showing());
    EXPECT_EQ(r.closed, 1);
    r.Tap(kInTheWorld);
    EXPECT_EQ(r.worldTaps, 1);
}

TEST(InterstitialService, CallsOnMissingUnloadedOrDestroyedAdsDoNothing) {
    Rig r;
    r.ads.Show(0);
    r.ads.Destroy(0);
    r.ads.Show(42);
    r.ads.Destroy(42);
    EXPECT_FALSE(r.ads.IsLoaded(0));
    EXPECT_EQ(r.ads.MediationAdapterClassName(42), "");
    const InterstitialId pending = r.ads.Create("unit");
    r.ads.Show(pending);  // created, never loaded
    EXPECT_FALSE(r.ads.showing());
    r.ads.Load(pending, {});
    r.ads.Show(pending);  // still loading
    EXPECT_FALSE(r.ads.showing());
    r.ads.Destroy(pending);
    r.Frames(10);
    EXPECT_FALSE(r.ads.IsLoaded(pending)) << "a destroyed ad finished its load";
    const InterstitialId loaded = r.Loaded();
    r.ads.Destroy(loaded);
    r.ads.Destroy(loaded);
    EXPECT_FALSE(r.ads.IsLoaded(loaded));
    r.ads.Show(loaded);
    EXPECT_FALSE(r.ads.showing());
    EXPECT_EQ(r.loaded, 1) << "callbacks of a destroyed ad still ran";
}

TEST(InterstitialService, DestroyingTheShownAdClosesItAndGivesInputBack) {
    Rig r;
    const InterstitialId id = r.Loaded();
    r.ads.Show(id);
    r.ads.Destroy(id);
    EXPECT_FALSE(r.ads.showing());
    r.Tap(kInTheWorld);
    EXPECT_EQ(r.worldTaps, 1);
}

TEST(InterstitialService, WithAdsOffNothingEverLoads) {
    Rig r;
    InterstitialSettings::Of(r.w).neverLoads = true;
    const InterstitialId id = r.Loaded();
    r.Frames(120);
    EXPECT_FALSE(r.ads.IsLoaded(id));
    r.ads.Show(id);
    EXPECT_FALSE(r.ads.showing());
    EXPECT_EQ(r.loaded, 0);
}

// With the pause option on, a shown ad holds the engine's game time: the frame loop alone runs its
// countdown, and the hold ends when the ad closes, is destroyed, or the service itself goes.
TEST(InterstitialService, WithPauseWhileShowingTheAdHoldsTheGameUntilItIsGone) {
    enum class End { ClosesItself, Destroyed, ServiceGone };
    for (const End end : {End::ClosesItself, End::Destroyed, End::ServiceGone}) {
        SCOPED_TRACE(static_cast<int>(end));
        std::unique_ptr<platform::Engine> engine = ui_test::HeadlessEngine({540, 960});
        platform::World& w = engine->world();
        auto ads = std::make_unique<InterstitialService>(w);
        ads->SetPauseWhileShowing(true);
        const InterstitialId id = ads->Create("unit");
        ads->Load(id, {});
        for (int i = 0; i < InterstitialSettings::Of(w).loadFrames; ++i) ads->Tick(kDt);
        engine->Step(kDt);
        ads->Show(id);
        ASSERT_TRUE(engine->pause().held());
        const double frozen = w.time().time;
        const int countdownFrames = static_cast<int>(InterstitialSettings::Of(w).closeCountdown / kDt);
        for (int i = 0; i < countdownFrames - 2; ++i) engine->Step(kDt);
        EXPECT_EQ(w.time().time, frozen);
        EXPECT_TRUE(ads->showing());
        if (end == End::ClosesItself) {
            for (int i = 0; i < 4; ++i) engine->Step(kDt);  // no Tick of ours: the held loop runs it
            EXPECT_FALSE(ads->showing());
        } else if (end == End::Destroyed) {
            ads->Destroy(id);
        } else {
            ads.reset();
        }
        EXPECT_FALSE(engine->pause().paused()) << "the game stayed paused after the ad";
        engine->Step(kDt);
        EXPECT_GT(w.time().time, frozen);
    }
}

}  // namespace
