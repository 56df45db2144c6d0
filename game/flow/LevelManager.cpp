/*
 * Turns the player's stored level into one active level root and hands that root's settings to the
 * hub. OnEnable clears the two flags that InitLevelGP only sets, so they hold for one enabling of
 * the component.
 */
#include "game/flow/LevelManager.hpp"

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/content/FieldVisitor.hpp"

#include <spdlog/spdlog.h>

namespace game {

void LevelManager::Fields(platform::FieldVisitor& v) {
    v("TargetTemplate", TargetTemplate);
    v("levelRoots", levelRoots);
}

void LevelManager::Awake() {
    ClaimInstance(this);
}

void LevelManager::OnEnable() {
    replayLastLevel = false;
    lastLevel = false;
}

bool LevelManager::InitLevelGP() {
    const int n = static_cast<int>(levelRoots.size());
    if (n == 0) {
        spdlog::error("level: the level scene has no level roots; nothing to play");
        return false;
    }
    const int p = UserDataManager::In(world())->PlayerLevel();
    // A damaged record could hold a level below 1: play the first root rather than index out of range.
    levelToPlay = p < 0 ? 0 : p;
    // With three roots, level 1 plays root 1, level 2 plays root 2 as the last, and level 5
    // replays root 2.
    if (p == n - 1) {
        lastLevel = true;
    } else if (p >= n) {
        replayLastLevel = true;
        levelToPlay = n - 1;
    }
    for (auto& root : levelRoots)
        if (root) root->gameObject().SetActive(false);
    LevelLoader* chosen = levelRoots[levelToPlay].Get();
    chosen->gameObject().SetActive(true);
    GameManager* hub = GameManager::In(world());
    hub->LoadEnv(chosen->useEnv);
    hub->SetUsingTarget(chosen->targetIDOverride);
    // Comes last, once the environment and target override are set.
    hub->LevelStart();
    return replayLastLevel;
}

}  // namespace game
