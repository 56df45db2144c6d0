// One skin's button in the target skin shop: shows the skin as equipped ("Using"), owned, or on sale
// ("Diamond" and "Price"); a click buys it when needed and equips it. Main thread only.
#pragma once

#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Subscription.hpp"

namespace game {

class TargetItemButton : public platform::Component {
public:
    static constexpr int kSkinCount = 9;

    int targetID = 0;
    int cost = 0;
    // Set by UpdateStatus: neither equipped nor owned, so a click must buy first.
    bool isLocking = false;

    void Fields(platform::FieldVisitor& v) override;
    void Validate(platform::ContentErrors& out) const override;

    void UpdateStatus();
    // The same once `equippedSkin` is the skin in use (the hub's skin change says which).
    void ShowStatus(int equippedSkin);
    void ClickTarget();

protected:
    void Connect(platform::Connections& links) override;
    void OnEnable() override;

private:
    void Equip();

    // The click is attached once, on the first enable, so each click runs ClickTarget once.
    platform::Subscription click_;
};

}  // namespace game
