// Sits on the achievements panel: each time the panel opens, the list is refreshed, so the rows show
// the progress made since the last look, from the top of the list.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class AchievementsPanel : public platform::Component {
protected:
    void OnEnable() override;
};

}  // namespace game
