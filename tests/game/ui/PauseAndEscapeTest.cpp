// Desktop keys on the shipped start scene, headless on a fixed step: Esc closes the topmost open panel
// through its own close button, pauses with the pause panel when none is open and resumes when paused;
// while paused game time stands still, no tap fires and the music holds; Space fires through the same
// path as a tap, and Space or Enter press an open panel's default button; a click on the sky beside the
// play area fires nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EscapeMenu.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kEsc = platform::EscapeMenu::kEscape;
constexpr int kSpace = platform::EscapeMenu::kSpace;
constexpr int kEnter = platform::EscapeMenu::kEnter;

struct PauseAndEscape : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> log;

    void SetUp() override {
        engine = testing_support::StartSceneWithLog(dir.str(), log);
        ASSERT_NE(engine, nullptr);
        for (float t = 0; Find("/Canvas/LoadingPanel")->activeSelf() && t < 10; t += kDt) engine->Step(kDt);
        ASSERT_FALSE(Find("/Canvas/LoadingPanel")->activeSelf());
        engine->Step(kDt);
    }
    platform::GameObject* Find(const char* path) {
        platform::GameObject* o = engine->world().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    float Now() const { return static_cast<float>(engine->world().time().time); }
    // One press and release of `key`, a frame each, as a window delivers them (game time stands
    // still while paused, so nothing scheduled by game time would arrive).
    void Key(int key) {
        engine->input().KeyDown(key);
        engine->Step(kDt);
        engine->input().KeyUp(key);
        engine->Step(kDt);
    }
    void TapAt(glm::vec2 window) {
        engine->input().PointerDown(window);
        engine->input().PointerUp(window);
        engine->Step(kDt);
    }
    // The centre of a UI object in window pixels.
    glm::vec2 CentreOf(const char* path) {
        const glm::vec2 c = Find(path)->GetComponent<platform::RectTransform>()->ScreenRect().center();
        return engine->ui().ToWindow(c);
    }
    int Shots() const { return static_cast<int>(std::count(log.begin(), log.end(), "OnPlayerFireBegan")); }
    bool Open(const char* path) { return Find(path)->activeInHierarchy(); }
    bool Paused() { return engine->pause().paused(); }
};

TEST_F(PauseAndEscape, EscClosesEachPanelThroughItsCloseButton) {
    const char* const panels[] = {"/Canvas/WeaponShop", "/Canvas/SkinShop", "/Canvas/Achievements",
                                  "/Canvas/Settings"};
    for (const char* panel : panels) {
        Find(panel)->SetActive(true);
        engine->Step(kDt);
        Key(kEsc);
        EXPECT_FALSE(Open(panel)) << panel;
        EXPECT_FALSE(Paused()) << panel << ": closing a panel is not a pause";
    }
    // The weapon shop's button also puts its showcase away: the button ran, not a bare hide.
    Find("/Player/Showcase")->SetActive(true);
    Find("/Canvas/WeaponShop")->SetActive(true);
    Key(kEsc);
    EXPECT_FALSE(Find("/Player/Showcase")->activeSelf());
}

TEST_F(PauseAndEscape, TheTopmostOfTwoOpenPanelsClosesFirstThenEscPauses) {
    Find("/Canvas/WeaponShop")->SetActive(true);
    Find("/Canvas/Settings")->SetActive(true);  // drawn later, so on top
    Key(kEsc);
    EXPECT_FALSE(Open("/Canvas/Settings"));
    EXPECT_TRUE(Open("/Canvas/WeaponShop"));
    Key(kEsc);
    EXPECT_FALSE(Open("/Canvas/WeaponShop"));
    EXPECT_FALSE(Paused());
    Key(kEsc);
    EXPECT_TRUE(Paused());
}

TEST_F(PauseAndEscape, PauseStopsGameTimeAndTapsUntilResumed) {
    const glm::vec2 play = CentreOf("/Canvas/Pause");
    struct Case {
        const char* name;
        // Ends the pause that Esc began.
        void (*resume)(PauseAndEscape&, glm::vec2 play);
    };
    const Case cases[] = {
        {"Esc again", [](PauseAndEscape& f, glm::vec2) { f.Key(kEsc); }},
        {"the Resume button",
         [](PauseAndEscape& f, glm::vec2) { f.TapAt(f.CentreOf("/Canvas/Pause/Panel/ResumeBtn")); }},
        {"a click anywhere on the panel",
         [](PauseAndEscape& f, glm::vec2 p) { f.TapAt(p + glm::vec2(0, 300)); }},
    };
    for (const Case& c : cases) {
        Key(kEsc);
        ASSERT_TRUE(Paused()) << c.name;
        EXPECT_TRUE(Open("/Canvas/Pause/Panel")) << c.name;
        const double frozen = engine->world().time().time;
        const int shots = Shots();
        for (int i = 0; i < 30; ++i) engine->Step(kDt);
        EXPECT_EQ(engine->world().time().time, frozen) << c.name;
        c.resume(*this, play);
        EXPECT_FALSE(Paused()) << c.name;
        EXPECT_FALSE(Open("/Canvas/Pause/Panel")) << c.name;
        EXPECT_EQ(Shots(), shots) << c.name << ": the resuming press must not fire";
        engine->Step(kDt);
        EXPECT_GT(engine->world().time().time, frozen) << c.name << ": time runs again";
    }
}

TEST_F(PauseAndEscape, APauseFromLostFocusShowsThePanelAndTheFirstClickOnlyResumes) {
    engine->input().FocusChanged(false);
    engine->Step(kDt);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(engine->pause().reason(), platform::Pause::Reason::FocusLost);
    engine->input().FocusChanged(true);  // coming back is not a resume: the player clicks for that
    engine->Step(kDt);
    EXPECT_TRUE(Open("/Canvas/Pause/Panel"));
    const int shots = Shots();
    TapAt(CentreOf("/Canvas/Pause"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Shots(), shots);
    TapAt(CentreOf("/Canvas/Pause"));
    EXPECT_EQ(Shots(), shots + 1) << "once resumed, a tap fires again";
}

TEST_F(PauseAndEscape, TheMusicLoopHoldsWhilePausedAndGoesOnWhenResumed) {
    const auto* music = Find("/GameManager")->GetComponent<platform::AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    struct Case {
        const char* name;
        void (*pause)(PauseAndEscape&);
    };
    const Case cases[] = {
        {"Esc", [](PauseAndEscape& f) { f.Key(kEsc); }},
        {"focus loss",
         [](PauseAndEscape& f) {
             f.engine->input().FocusChanged(false);
             f.engine->Step(kDt);
             f.engine->input().FocusChanged(true);
             f.engine->Step(kDt);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(music->isPaused()) << c.name;
        c.pause(*this);
        ASSERT_TRUE(Paused()) << c.name;
        EXPECT_TRUE(music->isPaused()) << c.name << ": the music plays on under the pause panel";
        EXPECT_TRUE(engine->audio().paused()) << c.name;
        TapAt(CentreOf("/Canvas/Pause/Panel/ResumeBtn"));
        ASSERT_FALSE(Paused()) << c.name;
        EXPECT_TRUE(music->isPlaying()) << c.name << ": the loop stopped";
        EXPECT_FALSE(music->isPaused()) << c.name;
    }
}

TEST_F(PauseAndEscape, SpaceFiresLikeATapAndAnOpenPanelTakesIt) {
    Key(kSpace);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(engine->input().worldTapCount(), 1);
    Find("/Canvas/WeaponShop")->SetActive(true);
    Key(kSpace);
    EXPECT_EQ(Shots(), 1) << "the shop covers the play area";
    EXPECT_FALSE(Open("/Canvas/WeaponShop")) << "Space pressed the shop's Close";
    Key(kEsc);
    ASSERT_TRUE(Paused());
    Key(kSpace);
    EXPECT_EQ(Shots(), 1) << "the press resumes, it does not fire";
    EXPECT_FALSE(Paused());
    Key(kEnter);
    EXPECT_EQ(Shots(), 1) << "Enter is no shot";
    Key(kEsc);
    Key(kEnter);
    EXPECT_FALSE(Paused()) << "Enter resumes as well";
}

// Space and Enter (main and keypad) press the default button of the topmost open panel: the Close of
// a closable panel, Retry on the failed panel, Continue on the complete panel (Play again on the last
// level's); no shot leaves, and the track gets no tap.
TEST_F(PauseAndEscape, SpaceAndEnterPressTheOpenPanelsDefaultButton) {
    const struct {
        const char* panel;
        const char* button;  // the default that must be pressed
        const char* hidden;  // made inactive first, so the next default is the one
    } cases[] = {
        {"/Canvas/WeaponShop", "/Canvas/WeaponShop/CloseBtn", nullptr},
        {"/Canvas/Settings", "/Canvas/Settings/CloseBtn", nullptr},
        {"/Canvas/LevelFailed", "/Canvas/LevelFailed/RetryBtn", nullptr},
        {"/Canvas/LevelComplete", "/Canvas/LevelComplete/ContinueBtn", nullptr},
        {"/Canvas/LevelComplete", "/Canvas/LevelComplete/LastLevel/PlayAgainBtn",
         "/Canvas/LevelComplete/ContinueBtn"},
    };
    for (const int key : {kSpace, kEnter, platform::EscapeMenu::kKeypadEnter}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.button) + " by key " + std::to_string(key);
            Find(c.panel)->SetActive(true);
            // The panels' buttons come in with a short entrance before they can be pressed.
            for (int i = 0; i < 120; ++i) engine->Step(kDt);
            platform::GameObject* button = Find(c.button);
            if (c.hidden) {  // as the last level shows it
                Find(c.hidden)->SetActive(false);
                button->parent()->SetActive(true);
                engine->Step(kDt);
            }
            int clicks = 0;
            auto* control = button->GetComponent<platform::Button>();
            ASSERT_TRUE(control && control->clickable()) << what;
            platform::Subscription counter = control->AddListener([&clicks] { ++clicks; });
            const int shots = Shots();
            const int taps = engine->input().worldTapCount();
            Key(key);
            EXPECT_EQ(clicks, 1) << what;
            EXPECT_EQ(Shots(), shots) << what;
            EXPECT_EQ(engine->input().worldTapCount(), taps) << what;
            counter.Reset();
            Find(c.panel)->SetActive(false);
            if (c.hidden) {
                Find(c.hidden)->SetActive(true);
                button->parent()->SetActive(false);
            }
            // Retry and Continue start a level, whose start puts the level panels away again.
            for (float t = 0; t < 10 && (t < 0.2f || Open("/Canvas/LoadingPanel")); t += kDt)
                engine->Step(kDt);
        }
    }
}

// In a window wider than the play area, a click on the sky beside it fires nothing; one inside fires.
TEST(WideWindow, AClickOnTheSkyBesideThePlayAreaFiresNothing) {
    testing_support::TempDir dir;
    platform::Engine engine(
        {.headless = true, .dataDir = dir.str(), .width = 1280, .height = 720, .playAspect = 9.0f / 16.0f});
    ASSERT_TRUE(engine.world().LoadSceneNow("Scenes/Start"));
    std::vector<std::string> log;
    platform::World& w = engine.world();
    w.CreateObject("Log", nullptr, &w.persistentScene())->AddComponent<testing_support::HubLog>()->log = &log;
    for (float t = 0; w.FindObject("/Canvas/LoadingPanel")->activeSelf() && t < 10; t += kDt)
        engine.Step(kDt);
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    const platform::PlayArea area = engine.playArea();
    ASSERT_GT(area.origin.x, 100.0f);
    const auto shots = [&log] { return std::count(log.begin(), log.end(), "OnPlayerFireBegan"); };
    for (const glm::vec2 sky :
         {glm::vec2(20, 360), glm::vec2(1260, 500), glm::vec2(area.origin.x - 1, 360)}) {
        engine.input().PointerDown(sky);
        engine.input().PointerUp(sky);
        engine.Step(kDt);
        EXPECT_EQ(shots(), 0) << sky.x << "," << sky.y;
    }
    EXPECT_EQ(engine.input().worldTapCount(), 0);
    const glm::vec2 inside = area.origin + area.size * glm::vec2(0.5f, 0.55f);
    engine.input().PointerDown(inside);
    engine.input().PointerUp(inside);
    engine.Step(kDt);
    EXPECT_EQ(shots(), 1);
}

}  // namespace
