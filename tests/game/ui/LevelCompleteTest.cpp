// The level-complete panel on the shipped scenes: normal or last-level content from the level just
// completed, the level's gems and score, the star burst and glow, its own tween each time, one store
// opening per click however often it showed; and the normal content with no level scene at all.
#include <gtest/gtest.h>

#include "game/ui/LevelComplete.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "tests/game/ui/StartWorld.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

using menu_test::Player;
using menu_test::StartWorld;

const char* const kPanel = "/Canvas/LevelComplete";

struct ContentCase {
    int level;  // the stored level when the run starts: 100 is the last, 101 on replays it
    bool last;
};

class CompleteContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(CompleteContent, LastLevelGroupOrTextAndContinue) {
    StartWorld w(Player(GetParam().level, 5, 40));
    w.RunLoading();
    w.hub().gemCollected = 2;
    w.hub().LevelComplete();
    w.Step();
    ASSERT_TRUE(w.Shown(kPanel));
    const bool last = GetParam().last;
    EXPECT_EQ(w.Shown("/Canvas/LevelComplete/LastLevel"), last);
    EXPECT_EQ(w.Shown("/Canvas/LevelComplete/Text"), !last);
    EXPECT_EQ(w.Shown("/Canvas/LevelComplete/ContinueBtn"), !last);
    EXPECT_EQ(w.Text("/Canvas/LevelComplete/Results/Gems/Value"), "+2");
    EXPECT_EQ(w.Text("/Canvas/LevelComplete/Results/Score/Value"), "40");
    EXPECT_TRUE(w.Shown("/Canvas/FX/Stars"));
    EXPECT_TRUE(w.Shown("/Canvas/FX/Glow"));
}

INSTANTIATE_TEST_SUITE_P(Levels, CompleteContent,
                         ::testing::Values(ContentCase{1, false}, ContentCase{20, false},
                                           ContentCase{99, false}, ContentCase{100, true},
                                           ContentCase{101, true}, ContentCase{110, true}));

// The best score shows under the level's score, marked "New best!" only when the level raised it: not
// when the level added nothing, and never on a replay of the last level, which keeps the old best.
TEST(LevelCompletePanel, ShowsTheBestScoreMarkedWhenBeaten) {
    struct Case {
        const char* name;
        int level;
        int score;  // the level's running score at completion (it starts from the best, 40)
        const char* best;
        bool marked;
    };
    const Case cases[] = {{"beaten", 3, 55, "55", true},
                          {"level added nothing", 3, 40, "40", false},
                          {"replay of the last level", 101, 60, "40", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWorld w(Player(c.level, 5, 40));
        w.RunLoading();
        w.hub().gameScore = c.score;
        w.hub().LevelComplete();
        w.Step();
        ASSERT_TRUE(w.Shown(kPanel));
        EXPECT_EQ(w.Text("/Canvas/LevelComplete/Results/Best/Value"), c.best);
        EXPECT_EQ(w.Shown("/Canvas/LevelComplete/Results/Best/NewMark"), c.marked);
        EXPECT_EQ(w.Shown("/Canvas/LevelComplete/Results/Best/Caption"), !c.marked);
    }
}

TEST(LevelCompletePanel, EveryReplayOfTheLastLevelShowsTheGroupAndOneClickOpensTheStoreOnce) {
    RL_SKIP_UNLESS(DesktopOpener);
    StartWorld w(Player(100));
    w.RunLoading();
    for (int showing = 1; showing <= 3; ++showing) {
        w.hub().LevelComplete();
        w.Step();
        ASSERT_TRUE(w.Shown("/Canvas/LevelComplete/LastLevel")) << "showing " << showing;
        EXPECT_FALSE(w.Shown("/Canvas/LevelComplete/ContinueBtn")) << "showing " << showing;
        if (showing < 3) w.NextLevel("/Canvas/LevelComplete/LastLevel/PlayAgainBtn");
    }
    EXPECT_EQ(w.store().PlayerLevel(), 101) << "replays of the last level do not level up";
    const int before = w.StoreOpenings();
    ASSERT_TRUE(w.TapOn("/Canvas/LevelComplete/LastLevel/RateButton"));
    EXPECT_EQ(w.StoreOpenings(), before + 1);
}

TEST(LevelCompletePanel, PlaysItsOwnTweenFromTheStartEachTime) {
    StartWorld w(Player(5));
    w.RunLoading();
    auto* pop = w.Find(kPanel)->GetComponent<platform::TweenAnimation>();
    ASSERT_NE(pop, nullptr);
    for (int showing = 1; showing <= 2; ++showing) {
        w.hub().LevelComplete();
        w.Step();
        EXPECT_TRUE(pop->IsPlaying()) << "showing " << showing;
        EXPECT_LT(w.Find(kPanel)->transform().localScale().x, 1.0f) << "showing " << showing;
        w.Advance(1.0f);
        EXPECT_FLOAT_EQ(w.Find(kPanel)->transform().localScale().x, 1.0f);
        if (showing < 2) w.NextLevel("/Canvas/LevelComplete/ContinueBtn");
    }
}

// A panel with its three parts and no level scene loaded anywhere.
TEST(LevelCompletePanel, WithoutALevelSceneShowsTheNormalContent) {
    testing_support::TempDir dir;
    platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str()});
    platform::World& w = engine.world();
    platform::Scene* scene = w.CreateScene("Panels");
    platform::GameObject* panel = w.CreateObject("LevelComplete", nullptr, scene);
    panel->SetActive(false);
    platform::GameObject* last = w.CreateObject("LastLevel", panel, scene);
    platform::GameObject* text = w.CreateObject("Text", panel, scene);
    platform::GameObject* next = w.CreateObject("ContinueBtn", panel, scene);
    text->SetActive(false);
    next->SetActive(false);
    panel->AddComponent<game::LevelComplete>();
    panel->SetActive(true);
    EXPECT_FALSE(last->activeSelf());
    EXPECT_TRUE(text->activeSelf());
    EXPECT_TRUE(next->activeSelf());
}

}  // namespace
