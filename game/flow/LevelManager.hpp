// Chooses the level root from the player's level (with the last-level and replay rules), switches
// the others off, announces the environment, sets the skin and starts the level. One per copy of the
// level scene.
#pragma once

#include <vector>

#include "game/flow/LevelLoader.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Singleton.hpp"

namespace game {

class LevelManager : public platform::Component, public platform::Singleton<LevelManager> {
public:
    // The normal target shape each non-boss station copies under itself.
    platform::Ref<platform::GameObject> TargetTemplate;
    std::vector<platform::Ref<LevelLoader>> levelRoots;
    int levelToPlay = 0;
    bool replayLastLevel = false;
    bool lastLevel = false;

    void Fields(platform::FieldVisitor& v) override;

    // Picks, prepares and starts the level; returns whether the last level is being replayed.
    bool InitLevelGP();
    bool LastLevel() const { return lastLevel; }
    bool ReplayMaxLevel() const { return replayLastLevel; }

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
