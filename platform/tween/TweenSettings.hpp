// Description structs for creating tweens: timing, curve, loops, owner and callbacks, with defaults,
// so a call reads `tweens.To(get, set, end, {.duration = 0.5f, .ease = Ease::Linear})`.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "platform/core/Ref.hpp"
#include "platform/tween/Ease.hpp"

namespace platform {

enum class LoopType : std::uint8_t {
    Restart,  // every loop starts again from the start value
    Yoyo,     // odd loops play backwards, so two loops go out and back
};

enum class RotateMode : std::uint8_t {
    Shortest,   // spherical interpolation along the shortest arc
    Beyond360,  // interpolates Euler degrees, so (0, 720, 0) turns twice
};

// Designated initialisers must follow this field order.
struct TweenSettings {
    float duration = 0.0f;  // seconds per loop; 0 completes on the first step
    float delay = 0.0f;     // seconds before the start value is captured
    Ease ease = kDefaultEase;
    int loops = 1;  // -1 loops for ever
    LoopType loopType = LoopType::Restart;
    bool relative = false;  // the end value is start + the given amount
    bool autoKill = true;   // false keeps a completed tween alive so it can be restarted
    bool paused = false;    // created paused; Play() starts it
    // The tween dies silently, without touching the property again, once this object is gone
    // (e.g. `.owner = identity()` in a component); empty = unowned.
    ObjectHandle owner{};
    std::function<void()> onComplete{};
    std::function<void()> onStep{};  // after every applied value
    std::function<void()>
        onKill{};  // on Kill() and on the auto-kill after completion; not when the owner dies
};

// A punch swings a vector around its start value and always lands back on it exactly.
struct PunchSettings {
    glm::vec3 punch{0.0f};    // the largest offset, reached on the first swing
    int vibrato = 10;         // swings over the duration
    float elasticity = 1.0f;  // 0: never passes back beyond the start; 1: swings as far the other way
};

}  // namespace platform
