// The sky behind the world: a vertical gradient (top, horizon, bottom) seen through the main camera,
// with an optional sun glow opposite the first light and fog towards the horizon colour. Several may
// exist (one per environment); the active one with the highest priority wins, and among equals the one
// enabled or made current last. Main thread only.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace platform {

class World;

class SkyMaterial : public Component {
public:
    glm::vec4 topColor{0.36f, 0.62f, 0.92f, 1.0f};
    glm::vec4 horizonColor{0.82f, 0.90f, 0.97f, 1.0f};
    glm::vec4 bottomColor{0.62f, 0.68f, 0.72f, 1.0f};
    // Shapes the blend away from the horizon: 1 is even, larger keeps the horizon colour wider.
    float exponent = 1.0f;
    int priority = 0;
    // Alpha is the glow's strength; 0 shows no sun.
    glm::vec4 sunColor{1.0f, 0.95f, 0.8f, 0.0f};
    float sunSize = 6.0f;  // degrees across the bright core
    // Distance fog towards the horizon colour, from `fogStart` to full at `fogEnd`; off when end <= start.
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    void Fields(FieldVisitor& v) override;

    // Wins over every other active sky of the same priority (an environment switching its sky on).
    void MakeCurrent();
    std::uint64_t order() const { return order_; }

    // The sky to draw now, or null when none is active.
    static SkyMaterial* Current(World& world);

protected:
    void OnEnable() override;

private:
    std::uint64_t order_ = 0;
};

}  // namespace platform
