/*
 * Draws one shop entry from the stored skin state and turns a click into an optional purchase
 * followed by equipping. Enabling and equipping redraw through UpdateStatus, while the hub's
 * OnTargetChange hands the new skin straight to ShowStatus, so the other entries can drop their
 * "Using" mark. ShowStatus leaves its verdict in isLocking and ClickTarget relies on it, so an
 * entry has to be drawn before a click is handled; OnEnable keeps that order by drawing first and
 * attaching the listener afterwards.
 */
#include "game/targets/TargetItemButton.hpp"

#include <algorithm>
#include <string>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/content/ContentError.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

namespace {

void Show(platform::GameObject* child, bool on) {
    if (child) child->SetActive(on);
}

bool Owns(const UserDataManager& store, int skinID) {
    const auto owned = store.AvailableTargetIDs();
    return std::find(owned.begin(), owned.end(), skinID) != owned.end();
}

}  // namespace

void TargetItemButton::Fields(platform::FieldVisitor& v) {
    v("targetID", targetID);
    v("cost", cost);
}

// The default targetID of 0 lies outside the range, so an entry that never sets it is reported. Id
// 9 passes, while 10 gives "skin ids run from 1 to 9 (10)". A negative cost is refused because
// ClickTarget negates it, which would turn the price into a positive amount.
void TargetItemButton::Validate(platform::ContentErrors& out) const {
    if (cost < 0) platform::AddFieldError(out, "cost", "must not be negative (" + std::to_string(cost) + ")");
    if (targetID < 1 || targetID > kSkinCount)
        platform::AddFieldError(
            out, "targetID",
            "skin ids run from 1 to " + std::to_string(kSkinCount) + " (" + std::to_string(targetID) + ")");
    for (const char* child : {"Using", "Diamond", "Price"})
        if (!gameObject().Find(child))
            platform::AddFieldError(out, "", std::string("needs a child \"") + child + "\"");
    if (!gameObject().GetComponent<platform::Button>())
        platform::AddFieldError(out, "", "its object has no Button");
}

void TargetItemButton::Connect(platform::Connections& links) {
    if (GameManager* hub = GameManager::In(world()))
        Subscribe<&TargetItemButton::ShowStatus>(links, hub->OnTargetChange, this);
}

void TargetItemButton::OnEnable() {
    UpdateStatus();
    if (click_) return;
    if (auto* button = gameObject().GetComponent<platform::Button>()) {
        // The listener tests a Ref instead of using a bare pointer, so a click that outlives the
        // component does nothing.
        const platform::Ref<TargetItemButton> self(this);
        click_ = button->AddListener([self] {
            if (self) self->ClickTarget();
        });
    }
}

void TargetItemButton::UpdateStatus() {
    ShowStatus(UserDataManager::In(world())->TargetID());
}

void TargetItemButton::ShowStatus(int equippedSkin) {
    platform::GameObject& self = gameObject();
    // The equipped test comes before the ownership test, so the skin in use is never offered for
    // sale, even if the owned list lacks it.
    if (equippedSkin == targetID) {
        Show(self.Find("Using"), true);
        Show(self.Find("Diamond"), false);
        Show(self.Find("Price"), false);
        isLocking = false;
        return;
    }
    Show(self.Find("Using"), false);
    if (Owns(*UserDataManager::In(world()), targetID)) {
        Show(self.Find("Diamond"), false);
        Show(self.Find("Price"), false);
        isLocking = false;
        return;
    }
    Show(self.Find("Diamond"), true);
    platform::GameObject* price = self.Find("Price");
    Show(price, true);
    if (price)
        if (auto* label = price->GetComponent<platform::TextLabel>()) label->SetText(std::to_string(cost));
    isLocking = true;
}

void TargetItemButton::ClickTarget() {
    UserDataManager* store = UserDataManager::In(world());
    if (isLocking) {
        // A price of 50 is passed as -50. When the store refuses it, the click ends here with
        // nothing owned, announced or equipped.
        if (!store->UpdateMoney(-cost)) return;
        store->AddAvailableTargetID(targetID);
        GameManager::In(world())->GemSpent({ItemKind::Target, targetID, cost});
    } else if (targetID == store->TargetID()) {
        // The skin is already in use, so nothing is written or raised again.
        return;
    }
    Equip();
}

// The order matters: the skin-change handlers read TargetIDForTheLevel, which SetUsingTarget fills from
// the TargetID set just before; only the final SaveData puts money, owned list and skin on disk.
void TargetItemButton::Equip() {
    UserDataManager* store = UserDataManager::In(world());
    GameManager* hub = GameManager::In(world());
    store->UpdateTargetID(targetID);
    hub->SetUsingTarget(0);
    hub->TargetChanged();
    // This redraw takes the "equipped" branch and clears isLocking, so the next click on a skin
    // just bought does not pay a second time.
    UpdateStatus();
    store->SaveData();
}

}  // namespace game
