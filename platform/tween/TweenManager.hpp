// Tween engine (hand-written): one TweenManager per engine context owns a pool of tweens and advances
// them with Step(dt) once per frame. Tweens animate a property through getter/setter functions.
// Main thread only. Callbacks may create, kill or control tweens while Step runs: removal is
// deferred to the end of Step and tweens created during Step first advance on the next one.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/World.hpp"
#include "platform/tween/TweenHandle.hpp"
#include "platform/tween/TweenRecord.hpp"
#include "platform/tween/TweenSettings.hpp"

namespace platform {

class Hasher;

// Values that tween by linear interpolation; colours are glm::vec4.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4>;

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(const T&)>>;

class TweenManager {
public:
    // The tweens serving `world`; nullptr when it runs without them.
    static TweenManager* Of(const World& world) { return world.systems().Find<TweenManager>(); }

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // From the property's value at start to `end` (or to start + `end` when relative).
    template <TweenValue T>
    TweenHandle To(Getter<T> get, Setter<T> set, T end, TweenSettings s = {}) {
        return Create(detail::ValueTrack<T>{.get = std::move(get), .set = std::move(set), .target = end},
                      std::move(s));
    }
    // From `from` (applied when the tween starts) to `end`.
    template <TweenValue T>
    TweenHandle FromTo(Getter<T> get, Setter<T> set, T from, T end, TweenSettings s = {}) {
        return Create(
            detail::ValueTrack<T>{
                .get = std::move(get), .set = std::move(set), .target = end, .from = from, .hasFrom = true},
            std::move(s));
    }
    // To a rotation along the shortest arc; relative multiplies it onto the start (local axes).
    TweenHandle Rotate(Getter<glm::quat> get, Setter<glm::quat> set, glm::quat end, TweenSettings s = {});
    // To Euler angles in degrees, in the Transform's convention (Z, then X, then Y).
    TweenHandle RotateEuler(Getter<glm::quat> get, Setter<glm::quat> set, glm::vec3 endDegrees,
                            TweenSettings s = {}, RotateMode mode = RotateMode::Shortest);
    // Swings the vector around its start value; `s.ease` is not used, the swing has its own shape.
    TweenHandle Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, PunchSettings punch,
                      TweenSettings s = {});
    // An empty sequence; `s.duration`, `s.ease` and `s.relative` are not used.
    SequenceHandle Sequence(TweenSettings s = {});

    // Advances every playing tween by `dt` seconds, in creation order.
    void Step(float dt);
    // Kills every tween without callbacks (a context shutting down).
    void KillAll();
    // Tweens alive, sequence children included.
    std::size_t ActiveCount() const { return liveCount_; }
    // The clocks of every live tween for a state hash: top-level tweens in creation order, each
    // sequence followed by its timeline (children and callbacks) in time order. Timing state only
    // (elapsed, loops, flags): the values tweened show in the objects they move.
    void HashState(Hasher& h) const;

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    // A record as a running step saw it: a callback that restarts, completes or kills it moves the epoch.
    struct Seen {
        TweenId id;
        std::uint32_t epoch;
    };

    TweenHandle Create(detail::Track track, TweenSettings s);
    std::uint32_t AllocateSlot();
    void Flush();
    detail::TweenRecord& At(std::uint32_t index) { return chunks_[index / kChunkSize][index % kChunkSize]; }
    const detail::TweenRecord& At(std::uint32_t index) const {
        return chunks_[index / kChunkSize][index % kChunkSize];
    }
    // The record a handle names, or null when the handle is dead.
    detail::TweenRecord* Find(TweenId id);
    const detail::TweenRecord* Find(TweenId id) const;
    // The child a sequence item names, or null when it is dead or its owner went (it is killed then).
    detail::TweenRecord* LiveChild(const detail::SequenceItem& item);
    TweenId IdOf(std::uint32_t index) const { return {index, At(index).generation}; }
    Seen SeenOf(std::uint32_t index) const { return {IdOf(index), At(index).epoch}; }
    bool Same(const Seen& r) const;
    const detail::TweenRecord& Root(const detail::TweenRecord& t) const;

    // Controls behind the handles.
    void Restart(std::uint32_t index);
    void Complete(std::uint32_t index);
    void Kill(std::uint32_t index, bool notify);
    void KillSilently(std::uint32_t index) { Kill(index, false); }
    enum class Placement { Append, Join, Insert };
    void AddChild(TweenId seq, Placement where, double time, const TweenHandle& child);
    void AddCallback(TweenId seq, Placement where, double time, std::function<void()> fn);
    void AddInterval(TweenId seq, double seconds);
    detail::TweenRecord* OpenSequence(TweenId seq);
    void Insert(detail::SequenceTrack& q, detail::SequenceItem item);

    // Playback (TweenPlayback.cpp).
    void Advance(std::uint32_t index, double dt);
    void Goto(std::uint32_t index, double elapsed, bool fire);
    void GotoValue(std::uint32_t index, double elapsed, bool fire);
    void GotoSequence(std::uint32_t index, double elapsed, bool fire);
    void AfterAdvance(std::uint32_t index, const Seen& r, bool done, bool fire);
    bool WalkSequence(std::uint32_t index, std::int64_t loop, double local, bool fire);
    bool RenderForward(std::uint32_t index, double local, bool fire);
    bool RenderBackward(std::uint32_t index, double local, bool fire);
    void Rewind(std::uint32_t index);
    void RewindChildren(std::uint32_t index);
    void WrapInfinite(detail::TweenRecord& t, double& elapsed);
    void CaptureStart(detail::TweenRecord& t);
    void ApplyAt(detail::TweenRecord& t, std::int64_t loop, double local);
    void ReachEnd(std::uint32_t index, bool fire);
    void FinishNow(std::uint32_t index);
    void HashTween(std::uint32_t index, Hasher& h) const;

    static constexpr std::uint32_t kChunkSize = 256;
    // Fixed-size chunks keep records in place while callbacks add tweens mid-step.
    std::vector<std::unique_ptr<detail::TweenRecord[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;  // top-level tweens in creation order
    std::vector<std::uint32_t> dying_;
    std::vector<std::uint32_t> spareDying_;  // an emptied list of dying tweens, its room kept for reuse
    std::size_t liveCount_ = 0;
    bool stepping_ = false;
    // Handles watch this so they go dead with the manager; the deleter does nothing.
    std::shared_ptr<TweenManager> self_;
};

}  // namespace platform
