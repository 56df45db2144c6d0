// Marks an object whose hit volume fails the level when a shot meets it. The station that owns it
// shows, restarts and freezes its designer tweens; the obstacle itself only flashes when it is the one
// that failed the level, so the player sees what was hit before the failed panel comes up.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.hpp"

namespace game {

class Obstacle : public platform::Component {
public:
    // The flash: the renderers' tint swings to this and back, kFlashes times. Tints multiply the model's
    // colours, so a tint above 1 lights dark bodies up red too.
    static constexpr glm::vec4 kFlashTint{4.0f, 0.55f, 0.45f, 1.0f};
    static constexpr int kFlashes = 2;
    static constexpr float kFlashSeconds = 0.36f;

    // Flashes every model on the obstacle's object and below; each lands back on its own tint.
    void Flash();
};

}  // namespace game
