// Handles to tweens in a TweenManager: the manager and its record's SlotId (slot index plus generation,
// the scheme object handles use), so a handle to a finished, killed or reused tween is simply dead and
// every call on it does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/SlotId.hpp"

namespace platform {

class TweenManager;
namespace detail {
struct TweenRecord;
}
// A tween's record in its manager.
using TweenId = SlotId<detail::TweenRecord>;

class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not killed, not auto-killed after completion, owner still there.
    bool IsActive() const;
    // Alive, not paused and not complete (a tween in a sequence reports its sequence).
    bool IsPlaying() const;
    bool IsComplete() const;

    // Back to the start value captured when it first started, then the delay and the loops play again.
    void Restart() const;
    void Play() const;
    void Pause() const;
    // Ends the tween for good; with `complete` it first jumps to the end and fires its completion.
    void Kill(bool complete = false) const;
    // Jumps to the end (of the current loop when looping for ever) and fires the completion.
    void Complete() const;

    bool operator==(const TweenHandle& o) const { return id_ == o.id_; }

protected:
    friend class TweenManager;
    TweenHandle(std::weak_ptr<TweenManager> manager, TweenId id) : manager_(std::move(manager)), id_(id) {}

    std::weak_ptr<TweenManager> manager_;
    TweenId id_;  // empty: the null handle
};

// A sequence plays its children on one timeline. Children are added before the sequence first
// steps; a child must be fresh (never stepped) and is controlled by the sequence from then on.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    // After everything added so far (child delay included).
    SequenceHandle& Append(const TweenHandle& child);
    // At the same time as the last child added.
    SequenceHandle& Join(const TweenHandle& child);
    // At `time` seconds on the timeline.
    SequenceHandle& Insert(float time, const TweenHandle& child);
    // Moves the append point `seconds` further.
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenManager;
    using TweenHandle::TweenHandle;
};

}  // namespace platform
