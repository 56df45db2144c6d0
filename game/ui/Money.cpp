/*
 * Switches between two labels that are never both meant to show: the balance and the running
 * level's gem count. The loading screen's end, a reward and a purchase all end in ShowTotal with
 * the balance their event carries. The first shot swaps to the in-game label, and each pickup then
 * rewrites only its count.
 */
#include "game/ui/Money.hpp"

#include <string>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

namespace {
platform::TextLabel* LabelOf(platform::GameObject& owner, const char* child) {
    // A missing child and a child without a label both give null, which the callers accept.
    platform::GameObject* o = owner.Find(child);
    return o ? o->GetComponent<platform::TextLabel>() : nullptr;
}
void Show(const platform::Ref<platform::TextLabel>& label, bool on) {
    if (label) label->gameObject().SetActive(on);
}
}  // namespace

void Money::Awake() {
    total = LabelOf(gameObject(), "Total");
    inGame = LabelOf(gameObject(), "InGame");
    // This label sits inside "InGame", so it appears and disappears with it and needs no switching
    // of its own.
    held = LabelOf(gameObject(), "InGame/Held");
}

void Money::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&Money::UpdateTotalMoneyText>(links, hub->OnLoadingScreenDone, this);
    Subscribe<&Money::ShowInGameMoney>(links, hub->OnShotFirstTarget, this);
    Subscribe<&Money::ShowGems>(links, hub->OnGemHit, this);
    Subscribe<&Money::ShowRewardedTotal>(links, hub->OnGemRewarded, this);
    Subscribe<&Money::ShowSpentTotal>(links, hub->OnGemSpent, this);
}

void Money::ShowTotal(int balance) {
    Show(total, true);
    Show(inGame, false);
    if (total) total->SetText(std::to_string(balance));
}

void Money::UpdateTotalMoneyText(Standing standing) {
    ShowTotal(standing.money);
}

void Money::ShowRewardedTotal(const Reward& reward) {
    ShowTotal(reward.balance);
}

void Money::ShowSpentTotal(Purchase purchase) {
    ShowTotal(purchase.balance);
}

void Money::ShowInGameMoney() {
    Show(total, false);
    Show(inGame, true);
    // Gems are paid only when the level completes: this is the total the level started from.
    if (held) held->SetText(std::to_string(UserDataManager::In(world())->Money()));
    // The count is written at once, so the label does not keep an earlier level's number until the
    // first gem is hit.
    UpdateInGameMoney();
}

void Money::UpdateInGameMoney() {
    // Only `collected` is filled in, as ShowGems reads nothing else of the pickup.
    ShowGems({.collected = GameManager::In(world())->gemCollected});
}

void Money::ShowGems(GemPickup pickup) {
    // A count on top of the total shown beside it, not a balance of its own.
    if (inGame) inGame->SetText("+" + std::to_string(pickup.collected));
}

}  // namespace game
