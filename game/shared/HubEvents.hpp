// What the hub's events carry: each names what happened, so that a handler reads its argument instead
// of asking a manager afterwards.
#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace game {

// A station's target life after a change: `left` is the share of its full life still there, 0 once the
// target broke.
struct TargetLife {
    int station = 0;
    float left = 0.0f;
};

// A shot that met a station's target: the station's number, and whether its target broke.
struct TargetHit {
    int station = 0;
    bool broke = false;
};

// How a level ended: the level played, the score and the gems it ended with; for a completion, whether
// it paid (a replay of the last level pays nothing) and whether it raised the best score.
struct LevelResult {
    int level = 0;
    int score = 0;
    int gems = 0;
    bool paid = false;
    bool bestBeaten = false;
};

// A shot as it is fired: the station it is fired at, the level's score so far and the player's level.
struct Shot {
    int station = 0;
    int score = 0;
    int level = 0;
};

// The player's standing as the loading screen ends and the next level is set up: the player's level,
// money and best score.
struct Standing {
    int level = 0;
    int money = 0;
    int highScore = 0;
};

// A gem collected in play: the level's count of gems with it, and where the gem stood in the world when
// the shot met it.
struct GemPickup {
    int collected = 0;
    glm::vec3 where{0.0f};
};

// What the player bought with gems, for how many, and the money left after it (the hub fills that in).
enum class ItemKind { Weapon, Target };
struct Purchase {
    ItemKind kind = ItemKind::Weapon;
    int id = 0;
    int cost = 0;
    int balance = 0;
};

// The name analytics and logs give to a kind of item.
constexpr const char* ItemKindName(ItemKind kind) {
    return kind == ItemKind::Weapon ? "Weapon" : "Target";
}

// An achievement's reward, claimed and paid into the money, and the money after it (the hub fills that in).
struct Reward {
    std::string codeName;
    int gems = 0;
    int balance = 0;
};

}  // namespace game
