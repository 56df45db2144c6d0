// The shape of a boss station, on its child "Boss": a fixed model under "Launcher_Boss" whose designer
// tweens bring it in and move it; punches on hits; on a lethal hit its tweens end, the effect goes off
// at the boss, ExplodeManager breaks the boss type's fragment set and the camera shakes briefly (unless
// the player switched vibration off: the shake is the screen's vibration).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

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
    // The break's shake of the camera: its largest offset (world units), swings and length.
    static constexpr glm::vec3 kShake{0.16f, 0.12f, 0.0f};
    static constexpr int kShakeSwings = 8;
    static constexpr float kShakeSeconds = 0.3f;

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

private:
    void ShakeCamera();
};

}  // namespace game
