// The targets tests' world: a start scene built in code (hub, progress store, game screen with a life
// bar, hit marker, event log) and the small test level scene from tests/targets/content, started the
// way the loading screen starts it. Shots call the station and gem the way the fire ray does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/Gem.hpp"
#include "game/targets/Target.hpp"
#include "game/ui/UIManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/GameObject.hpp"
#include "tests/support/TempDir.hpp"

namespace targets_test {

using Log = std::vector<std::string>;

// A power of two, so step sums land exactly on delays and durations.
inline constexpr float kDt = 1.0f / 64.0f;

// Records the alpha the fragment kit gives a piece.
class PieceAlpha : public platform::Component, public platform::Fadeable {
public:
    float alpha = 1.0f;
    void SetAlpha(float a) override { alpha = a; }
};

// The test content's fragment pieces name PieceAlpha: call before loading or checking that content.
void RegisterTestContentTypes();

// Calls `seen` with the event's name while the hub raises it, so a test can look at the world then.
class EventProbe : public platform::Component {
public:
    std::function<void(const std::string&)> seen;

protected:
    void Connect(platform::Connections& links) override;

private:
    void Tell(const char* name) {
        if (seen) seen(name);
    }
    void DestroyTarget() { Tell("OnDestroyTarget"); }
    void LevelComplete() { Tell("OnLevelComplete"); }
    void HitTarget() { Tell("OnHitTarget"); }
    void GemHit() { Tell("OnGemHit"); }
    void ShowTarget(int) { Tell("OnShowTarget"); }
};

class TargetsLevel : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    game::GameManager* hub = nullptr;
    game::UserDataManager* store = nullptr;
    game::UIManager* ui = nullptr;
    platform::GameObject* lifeBar = nullptr;
    platform::GameObject* marker = nullptr;
    EventProbe* probe = nullptr;
    Log log;

    static constexpr float kLifeBarWidth = 300.0f;

    void SetUp() override;

    // Loads the level scene and starts the level the player's level picks (Main for a new player).
    void StartLevel(int skin = 1, int levelUps = 0);
    void Advance(float seconds);
    // One shot as the fire ray resolves it: the target, then the hit event, then the gem.
    void Shoot(game::Target& target, float power, game::Gem* gem = nullptr);

    platform::GameObject* Find(const std::string& path) const;
    // Station n of the level being played.
    game::Target& Station(int n, const std::string& level = "Main") const;
    game::Gem* GemOf(int n, const std::string& level = "Main") const;
    game::ExplodeManager& explode() const { return *game::ExplodeManager::Instance(); }
    float LifeBarWidth() const;
    bool LifeBarShown() const { return lifeBar->activeSelf(); }
    Log Take() { return std::exchange(log, {}); }
};

}  // namespace targets_test
