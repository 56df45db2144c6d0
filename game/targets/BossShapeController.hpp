// The shape of a boss station, on its child "Boss": a fixed model under "Launcher_Boss" whose designer
// tweens bring it in and move it; punches on hits; on a lethal hit its tweens end, the effect goes off
// at the boss and ExplodeManager breaks the boss type's fragment set.
#pragma once

#include <vector>

#include "game/targets/IShotable.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class TweenAnimation;
}

namespace game {

class BossShapeController : public platform::Component, public IShotable {
public:
    static constexpr float kPunch = 0.1f;

    platform::Ref<platform::GameObject> explosionFX;
    int bossType = 0;
    platform::Ref<platform::GameObject> shapeReference;  // the model: first TargetShape under "Launcher_Boss"
    std::vector<platform::Ref<platform::TweenAnimation>> tws;  // taken when shown, ended on break

    void Fields(platform::FieldVisitor& v) override;

    void SetActiveTargetShape() override;
    void ShowUpWithMotion() override;
    void Hit() override;
    void Destroy() override;

    platform::GameObject* Launcher() const;
};

}  // namespace game
