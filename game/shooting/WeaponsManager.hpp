// The weapon catalogue and the shop screen it drives: power and price lookups by weapon id (an id
// below 1 means the equipped weapon), the equipped weapon's in-game model, the model on display with
// its power label, and the one action button (Use / Buy). Lives with the start scene. Main thread only.
#pragma once

#include <vector>

#include "game/shooting/WeaponConfig.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Singleton.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

class WeaponMenuAction;

class WeaponsManager : public platform::Component, public platform::Singleton<WeaponsManager> {
public:
    // Position = weapon id; position 0 is never reached by an id.
    std::vector<WeaponConfig> weaponConfig;
    // Its object has a Button and a child "Text" with a LocalizedText.
    platform::Ref<WeaponMenuAction> actionButton;
    platform::Ref<platform::TextLabel> powerNum;
    platform::Ref<platform::Animator> animationController;

    void Fields(platform::FieldVisitor& v) override;
    void Validate(platform::ContentErrors& out) const override;

    // Hides every in-game model, shows the equipped one and takes its first active Animator.
    void SetActiveWeapon();
    platform::Animator* GetActiveAnimator() const { return animationController.Get(); }
    float GetWeaponPower(int weaponID) const;
    int GetWeaponCost(int weaponID) const;
    // Puts the weapon on display: its model and tween, its power, the action button.
    void ShowMenuModel(int weaponID);
    // Hidden for the equipped weapon, "Use" for an owned one, "Buy" for one on sale.
    void RefreshActionButton(int weaponID);

    // The id a lookup uses: `weaponID` itself when 1 or more, otherwise the equipped GunID. An id the
    // catalogue does not hold (a record from another writer may store any int) plays as weapon 1,
    // with one warning; the stored id is left as it is.
    int Resolve(int weaponID) const;

protected:
    void Awake() override;

private:
    void RefreshPowerText(int weaponID);
    const WeaponConfig& Record(int weaponID) const;
    mutable bool warnedUnknownId_ = false;

    // The click handler the last refresh attached (scene bindings on the button are left alone).
    platform::Subscription action_;
};

}  // namespace game
