/*
 * Ties each scene-file name to a C++ type or member function in the registry the caller passes in;
 * `UpdateList` is bound as a method of `AchievementManager`.
 */
#include "game/achievements/Register.hpp"

#include "game/achievements/AchievementItem.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "game/achievements/AchievementsPanel.hpp"
#include "platform/content/Registry.hpp"

namespace game::achievements {

void Register(platform::Registry& r) {
    r.Component<AchievementItem>("AchievementItem");
    r.Component<AchievementManager>("AchievementManager");
    r.Operation("UpdateList", &AchievementManager::UpdateList);
    r.Component<AchievementsPanel>("AchievementsPanel");
}

}  // namespace game::achievements
