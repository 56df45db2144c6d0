// The shipped start scene over a seeded save, headless on a fixed step: run the loading screen, tap a
// control or the world where a person would, shoot when a shot would meet the target, read labels.
// The hub's events go into `log`; log lines (store links) into `lines`.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shooting/PlayerController.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TempDir.hpp"

namespace menu_test {

constexpr float kDt = 1.0f / 60.0f;

inline const platform::DateTime kToday = platform::DateTime::Local(2024, 5, 1, 12);

// A player at `level` with `money` gems and a stored `highScore`.
inline game::UserData Player(int level, int money = 5, int highScore = 0) {
    game::UserData d = game::UserData::Fresh(kToday);
    d.level = level;
    d.money = money;
    d.highScore = highScore;
    return d;
}

// True when the two rectangles share some area (touching edges do not count).
inline bool Overlap(const platform::UiRect& a, const platform::UiRect& b) {
    const platform::UiRect i = a.Intersect(b);
    return i.size().x > 0.0f && i.size().y > 0.0f;
}

// The window a world opens in: its size, the play area's aspect inside it (0 fills it, as a phone's
// screen), and whether a real window is opened for screenshots (headless otherwise).
struct Screen {
    glm::ivec2 window{540, 960};
    float playAspect = 0.0f;
    bool windowed = false;
};

// The window sizes a layout must hold at: a phone, a narrow phone, and a landscape desktop window
// whose portrait play area stands centred at full height, as the game opens it.
inline const Screen kLayoutScreens[] = {{{540, 960}}, {{400, 800}}, {{1280, 720}, 9.0f / 16.0f}};

class StartWorld {
public:
    testing_support::TempDir dir;
    testing_support::LogCapture lines;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> log;

    // `screen` is the play area in pixels (a resized window's, or a phone's).
    explicit StartWorld(const game::UserData& record, glm::ivec2 screen = {540, 960})
        : StartWorld(record, Screen{screen}) {}
    StartWorld(const game::UserData& record, Screen screen) : screen_(screen) {
        EXPECT_TRUE(game::SaveLoad::Save(record, dir.str()));
        Open();
    }
    // The same data folder, a fresh engine: what a restart of the game sees.
    void Restart() {
        engine.reset();
        log.clear();
        Open();
    }

    platform::World& world() { return engine->world(); }
    platform::GameObject* Find(const std::string& path) { return world().FindObject(path); }
    bool Shown(const std::string& path) {
        platform::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Text(const std::string& path) {
        platform::GameObject* o = Find(path);
        auto* label = o ? o->GetComponentInChildren<platform::TextLabel>(true) : nullptr;
        return label ? label->text : "<no label at " + path + ">";
    }
    float LocalX(const std::string& path) { return Find(path)->transform().localPosition().x; }
    game::GameManager& hub() { return *game::GameManager::Instance(); }
    game::UserDataManager& store() { return *game::UserDataManager::Instance(); }
    game::PlayerController& player() { return *Find("/Player")->GetComponent<game::PlayerController>(); }
    int Count(const std::string& event) {
        return static_cast<int>(std::count(log.begin(), log.end(), event));
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kDt);
    }
    void Advance(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }
    // Until the loading screen has switched itself off (the level has started by then).
    void RunLoading() {
        for (float t = 0; Shown("/Canvas/LoadingPanel") && t < 10; t += kDt) Step();
        ASSERT_FALSE(Shown("/Canvas/LoadingPanel")) << "the loading screen never finished";
    }
    // From a panel's button to the next level's start.
    void NextLevel(const std::string& buttonPath) {
        ASSERT_TRUE(TapOn(buttonPath)) << buttonPath;
        RunLoading();
    }

    // A press and release at a screen point (y down from the top), dispatched on the next step.
    void TapAt(glm::vec2 p) {
        engine->input().PointerDown(p);
        engine->input().PointerUp(p);
        Step();
    }
    // Taps the middle of a control's rectangle as laid out now; false when it is not on screen.
    bool TapOn(const std::string& path) {
        const std::optional<glm::vec2> p = ScreenCentre(path);
        if (!p) return false;
        TapAt(*p);
        return true;
    }
    std::optional<glm::vec2> ScreenCentre(const std::string& path) {
        platform::GameObject* target = Find(path);
        std::optional<glm::vec2> out;
        for (platform::Canvas* canvas : engine->ui().Canvases())
            engine->ui().ForEachNode(*canvas, [&](platform::GameObject& o, const platform::UiSpace& space) {
                if (&o == target && o.activeInHierarchy()) out = space.ScreenRect().center();
            });
        if (out) *out = engine->ui().ToWindow(*out);
        return out;
    }
    // Waits until a shot would meet the current target and no obstacle, then taps the open world.
    // False when no such moment came within `seconds`.
    bool Shoot(float seconds = 5.0f) {
        for (float t = 0; t < seconds; t += kDt) {
            const game::PlayerController& p = player();
            const bool blocked = p.gunFireBlock && p.gunFireBlock->activeInHierarchy();
            const auto shot = p.PreviewShot();
            if (p.readyToFire && !blocked && shot.target && !shot.obstacle) {
                const int before = Count("OnPlayerFireBegan");
                TapAt(WorldPoint());
                return Count("OnPlayerFireBegan") == before + 1;
            }
            Step();
        }
        return false;
    }
    // Shoots whenever a shot would meet the target until `done` holds; false when `seconds` ran out.
    template <class Done>
    bool ShootUntil(Done done, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            const game::PlayerController& p = player();
            const bool blocked = p.gunFireBlock && p.gunFireBlock->activeInHierarchy();
            const auto shot = p.PreviewShot();
            if (p.readyToFire && !blocked && shot.target && !shot.obstacle)
                TapAt(WorldPoint());
            else
                Step();
        }
        return done();
    }
    glm::vec2 WorldPoint() const {
        const platform::PlayArea area = engine->playArea();
        return area.origin + glm::vec2(0.5f, 0.55f) * area.size;
    }
    int StoreOpenings() {
        int n = 0;
        for (const std::string& l : lines.Lines())
            n += l.find("url: would open market://") != std::string::npos;
        return n;
    }

private:
    Screen screen_;

    void Open() {
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{.headless = !screen_.windowed,
                                                                           .dataDir = dir.str(),
                                                                           .width = screen_.window.x,
                                                                           .height = screen_.window.y,
                                                                           .playAspect = screen_.playAspect});
        engine->clock().Override([] { return kToday; });
        ASSERT_NE(engine->world().LoadSceneNow("Scenes/Start"), nullptr);
        engine->world()
            .CreateObject("Log", nullptr, &engine->world().persistentScene())
            ->AddComponent<testing_support::HubLog>()
            ->log = &log;
    }
};

}  // namespace menu_test
