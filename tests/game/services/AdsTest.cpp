// Interstitial pacing: which opportunity requests an ad and which shows it, with the counter and the
// threshold after each, the log lines, the request one ahead, a show that finds nothing loaded, and
// the start scene's level-end controls counting opportunities while an ad that never loads, or one that
// shows and holds the game, leaves the play exactly as it was.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/Autoplay.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/services/AdsManager.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/InterstitialService.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TempDir.hpp"

using game::AdsManager;
using platform::InterstitialSettings;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Ads : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    AdsManager* ads = nullptr;

    void SetUp() override {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        engine->world().CreateScene("Start");
        ads = engine->world().CreateObject("AdsManager")->AddComponent<AdsManager>();
        engine->Step(kDt);  // Start
    }
    static int Count(const testing_support::LogCapture& log, const std::string& line) {
        return log.CountExact("info " + line);
    }
    // Enough frames for a requested ad to finish loading.
    void LetLoad() {
        for (int i = 0; i < InterstitialSettings::Of(engine->world()).loadFrames; ++i) engine->Step(kDt);
    }
};

enum class Act { None, Load, Show };

struct Opportunity {
    int call;
    Act act;
    int counter;    // after the call
    int threshold;  // counterToShowVideo after the call
};

TEST_F(Ads, OpportunitiesLoadOneAheadAndShowAtAShrinkingThreshold) {
    const Opportunity table[] = {
        {1, Act::None, 1, 4}, {2, Act::None, 2, 4},  {3, Act::Load, 3, 4},  {4, Act::Show, 0, 3},
        {5, Act::None, 1, 3}, {6, Act::Load, 2, 3},  {7, Act::Show, 0, 2},  {8, Act::Load, 1, 2},
        {9, Act::Show, 0, 2}, {10, Act::Load, 1, 2}, {11, Act::Show, 0, 2},
    };
    platform::InterstitialService& service = *ads->service();
    for (const Opportunity& o : table) {
        SCOPED_TRACE("opportunity " + std::to_string(o.call));
        testing_support::LogCapture log;
        const int created = service.createdCount();
        ads->ShowFullscreen();
        EXPECT_EQ(ads->counter, o.counter);
        EXPECT_EQ(ads->counterToShowVideo, o.threshold);
        EXPECT_EQ(ads->counterMinimum, 2);
        EXPECT_EQ(Count(log, "==== Load"), o.act == Act::Load ? 1 : 0);
        EXPECT_EQ(Count(log, "==== Show"), o.act == Act::Show ? 1 : 0);
        EXPECT_EQ(service.createdCount() - created, o.act == Act::Load ? 1 : 0) << "one request per load";
        if (o.act == Act::Show) {
            EXPECT_EQ(Count(log, platform::InterstitialService::kAdapterName), 1) << "adapter name logged";
            EXPECT_TRUE(service.showing());
            EXPECT_EQ(service.shownId(), ads->interstitialAd);
        }
        LetLoad();
        // Headless, the ad closes itself after its countdown; the next opportunity comes later.
        for (int i = 0; i < 200 && service.showing(); ++i) engine->Step(kDt);
        ASSERT_FALSE(service.showing());
    }
}

TEST_F(Ads, ARequestCarriesTheTestDeviceIsNotChildDirectedAndReplacesTheOlderAd) {
    ads->RequestAndLoadInterstitialAd();
    const platform::InterstitialId first = ads->interstitialAd;
    LetLoad();
    ASSERT_TRUE(ads->service()->IsLoaded(first));
    const platform::AdRequest* request = ads->service()->lastRequest(first);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->testDevices, std::vector<std::string>{AdsManager::TestDeviceId()});
    EXPECT_EQ(std::string(AdsManager::TestDeviceId()).size(), 32u);
    EXPECT_FALSE(request->tagForChildDirectedTreatment);
    ads->RequestAndLoadInterstitialAd();
    EXPECT_NE(ads->interstitialAd, first);
    EXPECT_FALSE(ads->service()->IsLoaded(first)) << "the older ad was not destroyed";
}

TEST_F(Ads, UpdateFrequenceCountsAShowSoTheNextLoadComesAtTheSecondCall) {
    ads->ShowFullscreen();
    ads->ShowFullscreen();
    ASSERT_EQ(ads->counter, 2);
    ads->UpdateFrequence();
    EXPECT_EQ(ads->counter, 0);
    EXPECT_EQ(ads->counterToShowVideo, 3);
    testing_support::LogCapture log;
    ads->ShowFullscreen();
    EXPECT_EQ(Count(log, "==== Load"), 0);
    ads->ShowFullscreen();
    EXPECT_EQ(Count(log, "==== Load"), 1);
}

TEST_F(Ads, AShowThatFindsNothingLoadedShowsNothingButStillResetsTheCount) {
    for (int i = 0; i < 3; ++i) ads->ShowFullscreen();
    ads->ShowFullscreen();  // on the same frame as the request: not loaded yet
    EXPECT_FALSE(ads->service()->showing());
    EXPECT_EQ(ads->counter, 0);
    EXPECT_EQ(ads->counterToShowVideo, 3);
    ads->DestroyInterstitialAd();
    ads->DestroyInterstitialAd();
    EXPECT_FALSE(ads->service()->IsLoaded(ads->interstitialAd));
}

TEST_F(Ads, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneChanges) {
    platform::GameObject* other = engine->world().CreateObject("Other");
    other->AddComponent<AdsManager>();
    engine->Step(kDt);
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_EQ(other->GetComponent<AdsManager>(), nullptr);
    EXPECT_EQ(ads->gameObject().scene(), &engine->world().persistentScene());
}

// The start scene played by the bot for five levels: four level ends, so the fourth one shows an ad
// when ads load, and none does when they never load.
struct PlayedLevels {
    std::vector<app::LevelSummary> summaries;
    int level = 0;
    int shownFrames = 0;
    int shotsWhileShown = 0;
    double gameTimeWhileShown = 0.0;
};

bool Showing(platform::Engine& engine) {
    platform::World::Stepping guard(engine.world());
    const AdsManager* ads = AdsManager::Instance();
    return ads && ads->service()->showing();
}

PlayedLevels PlayFive(bool adsLoad, bool removeAds) {
    testing_support::TempDir dir;
    platform::Engine engine({.headless = true, .dataDir = dir.str()});
    InterstitialSettings::Of(engine.world()).neverLoads = !adsLoad;
    EXPECT_NE(engine.world().LoadSceneNow("Scenes/Start"), nullptr);
    if (removeAds) engine.world().Destroy(engine.world().FindObject("/AdsManager"));
    std::FILE* out = std::tmpfile();
    app::Autoplay bot(engine, {.out = out});
    PlayedLevels p;
    for (int i = 0; i < 600 * 60 && bot.levelsCompleted() < 5; ++i) {
        const int tapsBefore = engine.input().worldTapCount();
        const double timeBefore = engine.world().time().time;
        const bool showingBefore = Showing(engine);
        engine.Step(kDt);
        bot.AfterStep();
        if (Showing(engine)) {
            ++p.shownFrames;
            p.shotsWhileShown += engine.input().worldTapCount() - tapsBefore;
            // The frame that put it up ran on to its end; from the next one the game stands.
            if (showingBefore) p.gameTimeWhileShown += engine.world().time().time - timeBefore;
        }
    }
    std::fclose(out);
    platform::World::Stepping guard(engine.world());
    EXPECT_EQ(bot.levelsCompleted(), 5);
    p.summaries = bot.summaries();
    p.level = game::UserDataManager::Instance()->PlayerLevel();
    return p;
}

TEST(AdsInPlay, AnAdThatNeverLoadsLeavesPlayUntouchedAndAShownOneTakesNoShot) {
    const PlayedLevels without = PlayFive(/*adsLoad=*/false, /*removeAds=*/true);
    const PlayedLevels neverLoads = PlayFive(/*adsLoad=*/false, /*removeAds=*/false);
    ASSERT_EQ(neverLoads.summaries.size(), without.summaries.size());
    for (std::size_t i = 0; i < without.summaries.size(); ++i) {
        SCOPED_TRACE("attempt " + std::to_string(i));
        EXPECT_EQ(neverLoads.summaries[i].level, without.summaries[i].level);
        EXPECT_EQ(neverLoads.summaries[i].shots, without.summaries[i].shots);
        EXPECT_EQ(neverLoads.summaries[i].seconds, without.summaries[i].seconds);
        EXPECT_EQ(neverLoads.summaries[i].result, without.summaries[i].result);
    }
    EXPECT_EQ(neverLoads.level, without.level);
    EXPECT_EQ(neverLoads.shownFrames, 0);

    // A shown ad holds the game, so the levels play in the same game time as with none.
    const PlayedLevels shown = PlayFive(/*adsLoad=*/true, /*removeAds=*/false);
    EXPECT_GT(shown.shownFrames, 0) << "the fourth level end showed no ad";
    EXPECT_EQ(shown.shotsWhileShown, 0) << "a tap reached the game through the ad";
    EXPECT_EQ(shown.gameTimeWhileShown, 0.0) << "game time ran on behind the ad";
    EXPECT_EQ(shown.level, without.level);
    ASSERT_EQ(shown.summaries.size(), without.summaries.size());
    for (std::size_t i = 0; i < without.summaries.size(); ++i) {
        SCOPED_TRACE("attempt " + std::to_string(i) + " with an ad shown");
        EXPECT_EQ(shown.summaries[i].shots, without.summaries[i].shots);
        EXPECT_EQ(shown.summaries[i].seconds, without.summaries[i].seconds);
        EXPECT_EQ(shown.summaries[i].result, without.summaries[i].result);
    }
}

}  // namespace
