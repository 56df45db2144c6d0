#include "game/achievements/AchievementsPanel.hpp"

#include "game/achievements/AchievementManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/ScrollList.hpp"

namespace game {

void AchievementsPanel::OnEnable() {
    if (AchievementManager* list = AchievementManager::In(world())) list->UpdateList();
    // The panel opens on the top of the list, where rewards waiting to be claimed sort, whatever the
    // player scrolled to last time.
    if (auto* scroll = gameObject().GetComponentInChildren<platform::ScrollList>(true))
        scroll->ScrollTo(0.0f);
}

}  // namespace game
