// Placeholder until the physics module lands: one world per engine, stepped each frame.
#pragma once

namespace platform {

class PhysicsWorld {
public:
    void Step(float) {}
};

}  // namespace platform
