// Sits on the money pill: when a gem is collected, a few coins fly from where the gem stood on the
// screen to the pill's gem mark, which gives a small punch as they land, so the count that grows is
// seen to come from the gem. Each coin is a small UI object under the mark, gone when it lands.
#pragma once

#include "game/shared/HubEvents.hpp"
#include "platform/core/Component.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace game {

class CoinFlight : public platform::Component {
public:
    static constexpr int kCoins = 3;
    static constexpr float kFlightSeconds = 0.45f;
    static constexpr float kStagger = 0.06f;  // between one coin's start and the next
    static constexpr float kCoinSize = 18.0f;

protected:
    void Connect(platform::Connections& links) override;

private:
    void Fly(GemPickup pickup);
    void Landed();

    platform::TweenHandle punch_;
};

}  // namespace game
