// One goal as designers write it: identity (code name), the progress it watches, the value to reach
// and the money it pays.
#pragma once

#include <cstdint>
#include <string>

#include "game/achievements/AchievementKey.hpp"

namespace platform {
class FieldVisitor;
}

namespace game {

struct AchievementItemData {
    // Unique; the store's GoalAchieved and RewardClaimed hold it, and "CodeNames/" + it names the label.
    std::string codeName = "[Code Name]";
    // Shown until the translation applies.
    std::string description;
    AchievementKey keyToWatch = AchievementKey::Score;
    std::int32_t goalToReach = 0;
    std::int32_t reward = 0;
    // Carried onto the row; the list does not read them.
    bool hidden = false;
    std::string nextToReveal = "[Code Name]";

    void Fields(platform::FieldVisitor& v);
};

}  // namespace game
