// Frame clock of one world: game time, the last frame's duration and the frame count.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
    float deltaTime = 0.0f;
    double time = 0.0;
    std::int64_t frameCount = 0;
};

}  // namespace platform
