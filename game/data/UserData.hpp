// The saved record of the player's progress: a plain value, laid out in the save file member by member
// in the order declared here (UserDataCodec writes and reads it, SaveLoad keeps it on disk).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/DateTime.hpp"

namespace game {

struct UserData {
    std::int32_t level = 1;
    std::int32_t money = 5;
    std::int32_t gunID = 1;
    std::int32_t targetID = 1;
    std::int32_t highScore = 0;
    std::vector<std::int32_t> unlockedGunIDs{1};
    std::vector<std::int32_t> unlockedTargetIDs{1};
    std::int32_t keys = 0;
    bool music = true;
    bool sfx = true;
    bool vibrate = true;
    bool rated = false;
    std::vector<std::string> goalAchieved;
    std::vector<std::string> rewardClaimed;
    std::vector<std::int32_t> targetDestroyByGunIDs = std::vector<std::int32_t>(10, 0);
    std::int32_t gemHit = 0;
    std::int32_t dayPlayed = 1;
    platform::DateTime lastOpenTime;

    // A new player's record, opened at `now` (the local time).
    static UserData Fresh(const platform::DateTime& now) {
        UserData d;
        d.lastOpenTime = now;
        return d;
    }

    bool operator==(const UserData&) const = default;
};

}  // namespace game
