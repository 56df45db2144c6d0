/*
 * Forwards each enable of the panel to the current AchievementManager instance, and does nothing
 * while none exists.
 */
#include "game/achievements/AchievementsPanel.hpp"

#include "game/achievements/AchievementManager.hpp"
#include "platform/content/ComponentRegistry.hpp"

namespace game {

void AchievementsPanel::OnEnable() {
    if (AchievementManager* list = AchievementManager::Instance()) list->UpdateList();
}

}  // namespace game

using game::AchievementsPanel;
RL_COMPONENT(AchievementsPanel);
