// One designer-configured transition of a TransitionSet: what it does (kind), to which object, when
// (delay) and for how long, with which curve. Fields a kind does not use are ignored.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Ref.hpp"
#include "platform/tween/Ease.hpp"

namespace platform {

class FieldVisitor;
class GameObject;

enum class TransitionKind : std::uint8_t {
    ScalePop,   // local scale from `from` to `to`
    Fade,       // alpha of the target's tintables (and its children's) from `alphaFrom` to `alphaTo`
    MoveBy,     // local position by `amount`
    Rotate,     // local rotation by `amount` Euler degrees (360 turns once)
    Sound,      // plays `clip` at `volume`
    SetActive,  // switches the target on or off (`active`) once the delay has passed
};

struct Transition {
    std::string group{};  // BeginNamed(group) begins only the transitions of that group
    TransitionKind kind = TransitionKind::ScalePop;
    Ref<GameObject> target{};  // null: the set's own object
    float delay = 0.0f;
    float duration = 0.3f;
    Ease ease = Ease::OutBack;
    int loops = 1;      // -1 for ever
    bool yoyo = false;  // odd loops play backwards (2 loops: there and back)
    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};
    glm::vec3 amount{0.0f};
    float alphaFrom = 1.0f;
    float alphaTo = 0.0f;
    AudioClip clip = AudioClip::None;
    float volume = 1.0f;  // 0..1; the sound switch overwrites it
    bool active = false;

    void Fields(FieldVisitor& v);
    bool playsSound() const { return kind == TransitionKind::Sound; }
};

}  // namespace platform
