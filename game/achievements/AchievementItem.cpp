/*
 * Ties one goal to the widgets of its row and takes it from open through reached to claimed. Init
 * copies the definition in, UpdateProgress compares the watched value in the UserDataManager store
 * with the goal and repaints, and ClaimReward pays, then has the AchievementManager refresh the
 * list, which comes back through UpdateProgress. The store's lists of code names are the lasting
 * record; achieved_ and claimed_ are copies taken at a refresh. Init must run before the first
 * UpdateProgress, because until then the code name is empty and the goal is 0.
 */
#include "game/achievements/AchievementItem.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

#include "game/achievements/AchievementManager.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/NumberFormat.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/content/ContentError.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

namespace {

bool Holds(std::span<const std::string> list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Gives null both for a missing child and for a child without a T, so callers need a single test.
template <class T>
T* On(const platform::GameObject& row, const char* path) {
    platform::GameObject* o = row.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void AchievementItem::Fields(platform::FieldVisitor& v) {
    v("defaultColor", defaultColor);
    v("achievedColor", achievedColor);
}

void AchievementItem::Validate(platform::ContentErrors& out) const {
    const platform::GameObject& row = gameObject();
    // The field name stays empty because these errors concern the row's children, not one of its
    // fields.
    const auto need = [&](bool ok, const char* what) {
        if (!ok) platform::AddFieldError(out, "", what);
    };
    need(On<platform::LocalizedText>(row, "Name") && On<platform::TextLabel>(row, "Name"),
         "needs a child \"Name\" with a TextLabel and a LocalizedText");
    need(On<platform::BoxShape>(row, "Bg"), "needs a child \"Bg\" with a BoxShape");
    need(On<platform::CircleFill>(row, "Circle"), "needs a child \"Circle\" with a CircleFill");
    need(On<platform::TextLabel>(row, "Circle/Percent"), "needs a child \"Circle/Percent\" with a TextLabel");
    need(On<platform::Button>(row, "ClaimButton"), "needs a child \"ClaimButton\" with a Button");
}

void AchievementItem::Awake() {
    TakeClaimButton();
    TakeParts();
}

void AchievementItem::TakeParts() {
    if (partsTaken_) return;
    const platform::GameObject& row = gameObject();
    nameLabel_ = On<platform::TextLabel>(row, "Name");
    nameText_ = On<platform::LocalizedText>(row, "Name");
    bg_ = On<platform::BoxShape>(row, "Bg");
    circle_ = On<platform::CircleFill>(row, "Circle");
    percent_ = On<platform::TextLabel>(row, "Circle/Percent");
    // Set even when a child was not found: the lookup runs once, and the code that uses the parts
    // skips the null ones.
    partsTaken_ = true;
}

void AchievementItem::TakeClaimButton() {
    if (claimAttached_) return;
    platform::GameObject* button = gameObject().Find("ClaimButton");
    // claimAttached_ stays false here, so the later of Awake and Init tries again.
    if (!button) return;
    claimButton = button;
    button->SetActive(false);
    if (auto* b = button->GetComponent<platform::Button>()) {
        // The listener holds a Ref rather than a bare this, so a click that outlives the row does
        // nothing.
        const platform::Ref<AchievementItem> self(this);
        claimClick_ = b->AddListener([self] {
            if (self) self->ClaimReward();
        });
    }
    claimAttached_ = true;
}

void AchievementItem::Init(const AchievementItemData& data) {
    TakeClaimButton();
    TakeParts();
    codeName = data.codeName;
    if (nameLabel_) nameLabel_->SetText(data.description);
    keyToWatch_ = data.keyToWatch;
    goalToReach = data.goalToReach;
    reward = data.reward;
    hidden = data.hidden;
    nextToReveal = data.nextToReveal;
}

std::int32_t AchievementItem::ProgressOf(AchievementKey key) const {
    const UserDataManager* store = UserDataManager::In(world());
    switch (key) {
        case AchievementKey::Score:
            return store->HighScore();
        case AchievementKey::Level:
            return store->PlayerLevel();
        case AchievementKey::Gem:
            return store->GemHit();
        case AchievementKey::Day:
            return store->DayPlayed();
        case AchievementKey::Target: {
            const auto counts = store->TargetDestroyByGunIDs();
            // Summed in 64 bits and then capped: counts of 2000000000 and 1000000000 give
            // 3000000000, which is returned as 2147483647 instead of wrapping negative.
            const std::int64_t sum = std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
            return static_cast<std::int32_t>(
                std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
        }
    }
    // Reached only by a value outside the five named keys, which counts as no progress.
    return 0;
}

void AchievementItem::UpdateProgress() {
    TakeParts();
    if (nameText_) nameText_->SetTerm("CodeNames/" + codeName);
    current = ProgressOf(keyToWatch_);
    // A goal of 0 gives infinity or NaN here; the reached branch below replaces it with 1.
    double fill = static_cast<double>(current) / static_cast<double>(goalToReach);
    // With a goal of 120, a current of 30 leaves fill at 0.25, while 150 goes to the other branch,
    // where fill becomes 1 instead of 1.25.
    if (current < goalToReach) {
        if (bg_) bg_->color = defaultColor;
    } else {
        if (bg_) bg_->color = achievedColor;
        achieved_ = true;
        UserDataManager* store = UserDataManager::In(world());
        // Every refresh of a reached goal passes here, so the test keeps the code name from being
        // added again.
        if (!Holds(store->GoalAchieved(), codeName)) store->AddGoalAchieved(codeName);
        if (Holds(store->RewardClaimed(), codeName)) {
            claimed_ = true;
        } else {
            claimed_ = false;
            if (claimButton) claimButton->SetActive(true);
        }
        fill = 1.0;
    }
    if (circle_) circle_->SetFillAmount(static_cast<float>(fill));
    if (percent_) percent_->SetText(FormatPercent(fill));
}

void AchievementItem::ClaimReward() {
    UserDataManager* store = UserDataManager::In(world());
    // A second press that arrives before the button is gone (two clicks in one frame, a binding and a
    // listener) finds the reward recorded and pays nothing.
    if (Holds(store->RewardClaimed(), codeName)) return;
    if (auto* sound = gameObject().GetComponent<platform::TransitionSet>()) sound->Begin();
    // Recorded before the money moves, so a call back into ClaimReward during the payment stops at
    // the check above.
    store->AddRewardClaimed(codeName);
    store->UpdateMoney(reward);
    GameManager::In(world())->GemRewarded({codeName, reward});
    if (claimButton) claimButton->SetActive(false);
    // Saved after both the record and the money have changed, and needed here because the refresh
    // below, which also saves, is skipped when there is no manager.
    store->SaveData();
    if (AchievementManager* list = AchievementManager::In(world())) list->UpdateList();
}

}  // namespace game
