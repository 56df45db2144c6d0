// The money label pair: the player's total ("Total") on the menu and after buying or claiming, the
// gems of the running level ("InGame", as "+N") from the first shot on. "InGame/Held" beside the count
// keeps showing the total the level started from, so neither number seems taken away.
#pragma once

#include "game/shared/HubEvents.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class TextLabel;
}

namespace game {

class Money : public platform::Component {
public:
    platform::Ref<platform::TextLabel> total;
    platform::Ref<platform::TextLabel> inGame;
    platform::Ref<platform::TextLabel> held;

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    // The total the loading screen's standing carries.
    void UpdateTotalMoneyText(Standing standing);
    // The total a claim or a purchase left, as the hub raised it.
    void ShowRewardedTotal(const Reward& reward);
    void ShowSpentTotal(Purchase purchase);
    void ShowTotal(int balance);
    void ShowInGameMoney();
    void UpdateInGameMoney();
    // The gems of the level so far, as the hub raised them.
    void ShowGems(GemPickup pickup);
};

}  // namespace game
