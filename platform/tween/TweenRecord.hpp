// Internal to the tween engine: one pooled tween (timing state, callbacks) and the tracks that say
// what it animates. Only TweenManager and its playback code touch these.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenHandle.hpp"
#include "platform/tween/TweenSettings.hpp"

namespace platform::detail {

template <class T>
struct ValueTrack {
    std::function<T()> get{};
    std::function<void(const T&)> set{};
    T target{};  // end value, or the amount added to the start when relative
    T from{};
    bool hasFrom = false;  // start from `from` instead of the property's value
    T start{};
    T end{};
};

struct RotationTrack {
    std::function<glm::quat()> get{};
    std::function<void(const glm::quat&)> set{};
    RotateMode mode = RotateMode::Shortest;
    bool byEuler = false;
    glm::quat targetQuat{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 targetEuler{0.0f};  // degrees
    glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat end{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startEuler{0.0f};
    glm::vec3 endEuler{0.0f};
};

struct PunchTrack {
    std::function<glm::vec3()> get{};
    std::function<void(const glm::vec3&)> set{};
    PunchSettings punch{};
    glm::vec3 start{0.0f};
};

// A child tween or a callback placed at `time` on a sequence's timeline.
struct SequenceItem {
    double time = 0.0;
    double span = 0.0;  // the child's delay plus all its loops
    TweenId child{};    // empty for a callback
    std::function<void()> callback{};
    bool fired = false;
};

struct SequenceTrack {
    std::vector<SequenceItem> items;  // sorted by time, insertion order among equals
    double lastStart = 0.0;           // where a Join goes
    std::int64_t loop = 0;            // the loop the children currently show
    double local = 0.0;               // the timeline position the children currently show
};

using Track = std::variant<ValueTrack<float>, ValueTrack<glm::vec2>, ValueTrack<glm::vec3>,
                           ValueTrack<glm::vec4>, RotationTrack, PunchTrack, SequenceTrack>;

enum class Phase : std::uint8_t { Free, Live, Dying };

struct TweenRecord {
    std::uint32_t generation = 1;  // handles carry it; bumped when the slot is reused
    std::uint32_t epoch = 0;       // bumped by Restart, Complete and Kill so a running step can notice
    Phase phase = Phase::Free;
    bool playing = false;
    bool complete = false;
    bool started = false;  // start value captured
    bool nested = false;   // driven by a sequence, not by Step
    bool autoKill = true;
    bool isSequence = false;
    bool relative = false;
    LoopType loopType = LoopType::Restart;
    EaseFunction ease = nullptr;
    int loops = 1;
    double delay = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;  // since the (re)start, delay included
    TweenId parent;        // the sequence it sits in, while nested
    ObjectHandle owner;    // empty: unowned
    std::function<void()> onComplete;
    std::function<void()> onStep;
    std::function<void()> onKill;
    Track track;

    bool OwnerGone() const { return !owner.IsEmpty() && !owner.IsValid(); }
    bool Infinite() const { return loops < 0; }
    // Length of the whole timeline; only meaningful for finite loops.
    double Span() const { return delay + duration * (loops < 1 ? 1 : loops); }
};

}  // namespace platform::detail
