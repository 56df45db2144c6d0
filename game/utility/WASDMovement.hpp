// Keyboard movement over the ground plane: w/s move along z, d/a along x, at `speed` units per second;
// the height stays. For free cameras and test rigs.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class WASDMovement : public platform::Component {
public:
    float speed = 20.0f;

    void Fields(platform::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace game
