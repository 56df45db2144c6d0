/*
 * Turns the goal definitions into rows and keeps their order, visibility and the notification dot
 * in step with the player's progress. Awake builds the rows once, for the instance that wins
 * ClaimInstance. After that a level start, the opening of the panel or a claimed reward leads to
 * UpdateList, which runs RefreshRows and then saves. Each row works out its own state in
 * AchievementItem::UpdateProgress, and RefreshRows places it by the result, so that call has to
 * come before Achieved and Claimed are read.
 */
#include "game/achievements/AchievementManager.hpp"

#include <array>
#include <set>
#include <string>

#include "game/achievements/AchievementItem.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/content/ContentError.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

void AchievementManager::Fields(platform::FieldVisitor& v) {
    v("listRoot", listRoot);
    v("itemTemplate", itemTemplate);
    v("notifyDot", notifyDot);
    v("allData", allData);
}

void AchievementManager::Validate(platform::ContentErrors& out) const {
    if (!listRoot)
        platform::AddFieldError(out, "listRoot", "not set");
    else if (!listRoot->GetComponent<platform::RectTransform>())
        platform::AddFieldError(out, "listRoot", "its object has no RectTransform");
    if (!itemTemplate)
        platform::AddFieldError(out, "itemTemplate", "not set");
    else if (!itemTemplate->GetComponent<AchievementItem>() ||
             !itemTemplate->GetComponent<platform::RectTransform>())
        platform::AddFieldError(out, "itemTemplate", "needs an AchievementItem and a RectTransform");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < allData.size(); ++i) {
        const AchievementItemData& d = allData[i];
        const std::string at = "allData[" + std::to_string(i) + "]";
        // Rows record reached and claimed goals by code name, so two goals sharing one would also
        // share a claim. If entries 0 and 2 match, the error is put on allData[2].
        if (!seen.insert(d.codeName).second)
            platform::AddFieldError(out, at + ".codeName", "'" + d.codeName + "' is used by an earlier goal");
        // Zero is allowed: such a goal counts as reached as soon as its progress is 0 or more.
        if (d.goalToReach < 0) platform::AddFieldError(out, at + ".goalToReach", "must not be negative");
        if (d.reward < 0) platform::AddFieldError(out, at + ".reward", "must not be negative");
    }
    if (!notifyDot)
        platform::AddFieldError(out, "notifyDot", "not set");
    else if (!notifyDot->GetComponent<platform::TweenAnimation>())
        platform::AddFieldError(out, "notifyDot", "its object has no TweenAnimation");
}

void AchievementManager::Awake() {
    if (!ClaimInstance(this)) return;
    gameObject().DontDestroyOnLoad();
    BuildList();
}

void AchievementManager::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&AchievementManager::HideNotify>(links, hub->OnShotFirstTarget, this);
    // The main menu shows at every level start: the rows and the dot are right whenever it is seen.
    Subscribe<&AchievementManager::UpdateList>(links, hub->OnLevelAboutToStart, this);
}

void AchievementManager::BuildList() {
    if (!listRoot || !itemTemplate) return;
    if (const auto* rect = itemTemplate->GetComponent<platform::RectTransform>()) itemSize = rect->size();
    for (const AchievementItemData& data : allData) {
        platform::GameObject* row = platform::Instantiate(*itemTemplate, listRoot.Get());
        row->SetActive(true);
        if (auto* item = row->GetComponent<AchievementItem>()) item->Init(data);
    }
    // Rows under a hidden panel count too: the list is built once, whether or not it is on screen.
    allItems.clear();
    // The template may itself lie under listRoot and must not be counted as a row. The order of
    // this scan stays fixed in allItems while the rows on screen are moved about, and it decides
    // which open goal of a kind comes first.
    for (AchievementItem* item : listRoot->GetComponentsInChildren<AchievementItem>(true))
        if (&item->gameObject() != itemTemplate.Get()) allItems.emplace_back(item);
}

void AchievementManager::UpdateList() {
    RefreshRows();
    // Every refresh writes the file, so a goal newly recorded in GoalAchieved is kept.
    UserDataManager::In(world())->SaveData();
}

void AchievementManager::RefreshRows() {
    // Starts with the dot off, so it ends up on only if this pass meets an unclaimed reward.
    HideNotify();
    int shown = 0;
    std::array<int, kAchievementKeyCount> open{};
    for (const platform::Ref<AchievementItem>& ref : allItems) {
        AchievementItem* item = ref.Get();
        if (!item) continue;
        platform::GameObject& row = item->gameObject();
        item->UpdateProgress();
        if (item->Achieved()) {
            row.SetActive(true);
            ++shown;
            if (item->Claimed()) {
                row.SetAsLastSibling();
            } else {
                // Each waiting row goes in front of the one before, so A and then B end up as B,
                // A. Moving rows is harmless to the loop, which walks allItems and not the
                // children.
                row.SetAsFirstSibling();
                ShowNotify();
            }
            continue;
        }
        // Counts the open goals of each kind and shows only the first. With Score goals of 100,
        // 500 and 1000 and a score of 200, 100 is reached, 500 shows and 1000 is hidden. The key
        // is the array index, so key values must stay below kAchievementKeyCount.
        const int opened = ++open[static_cast<std::size_t>(item->KeyToWatch())];
        row.SetActive(opened == 1);
        if (opened == 1) ++shown;
    }
    // The height covers the visible rows plus five more: 3 shown at 80 high give 640.
    if (listRoot)
        if (auto* rect = listRoot->GetComponent<platform::RectTransform>())
            rect->SetSize({itemSize.x, itemSize.y * static_cast<float>(shown + 5)});
}

void AchievementManager::HideNotify() {
    if (notifyDot) notifyDot->SetActive(false);
}

void AchievementManager::ShowNotify() {
    if (!notifyDot) return;
    notifyDot->SetActive(true);
    // Called for every waiting row, so several rewards restart the pulse several times in one pass
    // and it still plays from its start.
    if (auto* pulse = notifyDot->GetComponent<platform::TweenAnimation>()) pulse->Restart();
}

}  // namespace game
