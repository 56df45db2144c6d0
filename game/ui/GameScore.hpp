// The score label: the stored high score when the loading screen ends, the level's running score from
// the first shot on.
#pragma once

#include "game/shared/HubEvents.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class TextLabel;
}

namespace game {

class GameScore : public platform::Component {
public:
    platform::Ref<platform::TextLabel> text;

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    // As the loading screen ends: the best score of the standing it carries.
    void ShowHighScore(Standing standing);
    // As a shot is fired: the score it carries.
    void UpdateScoreText(Shot shot);
    // The score the hub raised.
    void ShowScore(int score);
};

}  // namespace game
