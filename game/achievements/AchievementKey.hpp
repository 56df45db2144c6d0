// The five kinds of progress a goal can watch.
#pragma once

#include <string_view>
#include <vector>

namespace game {

enum class AchievementKey { Score = 0, Level = 1, Gem = 2, Day = 3, Target = 4 };

inline constexpr int kAchievementKeyCount = 5;

// Names as scene files write them.
inline const std::vector<std::string_view>& AchievementKeyNames() {
    static const std::vector<std::string_view> names{"Score", "Level", "Gem", "Day", "Target"};
    return names;
}

}  // namespace game
