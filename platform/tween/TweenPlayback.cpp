// Tween engine (hand-written): playback over time. Every tween is moved by "go to elapsed time e";
// Step feeds it the frame time and a sequence feeds its children their place on its timeline.
// After any user callback the running tween is re-checked, since the callback may have killed,
// restarted or completed it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/PortableMath.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/TweenManager.hpp"

namespace platform {

namespace {

using detail::TweenRecord;

struct LoopPos {
    std::int64_t loop;
    double local;  // time into that loop, 0..duration
    bool done;
};

LoopPos Locate(const TweenRecord& t, double active) {
    const double d = t.duration;
    const std::int64_t last = t.Infinite() ? 0 : t.loops - 1;
    if (d <= 0.0) return {last, 0.0, true};
    if (!t.Infinite() && active >= d * t.loops) return {last, d, true};
    const auto loop = static_cast<std::int64_t>(std::floor(active / d));
    return {loop, std::clamp(active - static_cast<double>(loop) * d, 0.0, d), false};
}

bool Reversed(const TweenRecord& t, std::int64_t loop) {
    return t.loopType == LoopType::Yoyo && (loop & 1) != 0;
}

// a(1 - k) + bk lands exactly on a at k = 0 and on b at k = 1.
template <class T>
T Mix(const T& a, const T& b, float k) {
    return a * (1.0f - k) + b * k;
}

// Euler angles follow the Transform's convention, so a tween to (10, -3, 0) matches the scene's numbers.
glm::quat FromDegrees(const glm::vec3& euler) {
    return Transform::EulerToQuat(euler);
}

// A swing with `vibrato` periods whose size falls linearly to zero; the backward half is scaled
// by the elasticity.
glm::vec3 PunchOffset(const PunchSettings& p, float t) {
    if (t <= 0.0f || t >= 1.0f) return glm::vec3(0.0f);
    float w = pm::Sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(p.vibrato) * t);
    if (w < 0.0f) w *= p.elasticity;
    return p.punch * (w * (1.0f - t));
}

}  // namespace

void TweenManager::Advance(std::uint32_t index, double dt) {
    TweenRecord& t = At(index);
    double e = t.elapsed + dt;
    WrapInfinite(t, e);
    Goto(index, e, true);
}

// Keeps the clock of an endless tween small (so float time keeps its precision) by dropping
// whole pairs of loops, which leaves the direction of a yoyo unchanged.
void TweenManager::WrapInfinite(TweenRecord& t, double& elapsed) {
    const double pair = 2.0 * t.duration;
    if (!t.Infinite() || pair <= 0.0 || elapsed - t.delay < 2.0 * pair) return;
    const double pairs = std::floor((elapsed - t.delay) / pair) - 1.0;
    elapsed -= pairs * pair;
    t.elapsed -= pairs * pair;
    if (auto* q = std::get_if<detail::SequenceTrack>(&t.track))
        q->loop -= 2 * static_cast<std::int64_t>(pairs);
}

void TweenManager::Goto(std::uint32_t index, double elapsed, bool fire) {
    if (At(index).isSequence) {
        GotoSequence(index, elapsed, fire);
    } else {
        GotoValue(index, elapsed, fire);
    }
}

void TweenManager::GotoValue(std::uint32_t index, double e, bool fire) {
    TweenRecord& t = At(index);
    const double prev = t.elapsed;
    t.elapsed = e;
    // Moving back onto the very start counts as being before it, so zero-length tweens undo.
    if (e < t.delay || (e <= t.delay && e < prev)) {
        if (t.started && prev >= t.delay) ApplyAt(t, 0, 0.0);
        t.complete = false;
        return;
    }
    if (!t.started) {
        CaptureStart(t);
        t.started = true;
    }
    const LoopPos p = Locate(t, e - t.delay);
    ApplyAt(t, p.loop, p.local);
    const Seen r = SeenOf(index);
    AfterAdvance(index, r, p.done, fire);
}

// After a tween (or a sequence's children) moved: its step callback, then its end if this step reached it.
void TweenManager::AfterAdvance(std::uint32_t index, const Seen& r, bool done, bool fire) {
    TweenRecord& t = At(index);
    if (fire && t.onStep) {
        t.onStep();
        if (!Same(r)) return;  // the callback killed it
    }
    if (!done) {
        t.complete = false;
    } else if (!t.complete) {
        ReachEnd(index, fire);
    }
}

void TweenManager::GotoSequence(std::uint32_t index, double e, bool fire) {
    TweenRecord& t = At(index);
    const double prev = t.elapsed;
    t.elapsed = e;
    if (e < t.delay || (e <= t.delay && e < prev)) {
        if (t.started) RewindChildren(index);
        auto& q = std::get<detail::SequenceTrack>(t.track);
        q.loop = 0;
        q.local = 0.0;
        t.complete = false;
        return;
    }
    t.started = true;
    const LoopPos p = Locate(t, e - t.delay);
    const Seen r = SeenOf(index);
    if (!WalkSequence(index, p.loop, p.local, fire)) return;
    AfterAdvance(index, r, p.done, fire);
}

// Brings the children from the loop they show to `loop`, playing out every loop boundary on the way.
bool TweenManager::WalkSequence(std::uint32_t index, std::int64_t loop, double local, bool fire) {
    TweenRecord& t = At(index);
    auto& q = std::get<detail::SequenceTrack>(t.track);
    const double d = t.duration;
    if (loop < q.loop) {
        RewindChildren(index);
        q.loop = 0;
        q.local = 0.0;
    }
    while (q.loop < loop) {
        if (Reversed(t, q.loop) ? !RenderBackward(index, 0.0, fire) : !RenderForward(index, d, fire))
            return false;
        ++q.loop;
        if (t.loopType == LoopType::Restart) RewindChildren(index);
        // Pairs of loops a long step jumped over leave the children as they are now.
        if (loop - q.loop > 2) q.loop += ((loop - q.loop - 1) / 2) * 2;
    }
    const double target = Reversed(t, loop) ? d - local : local;
    return target >= q.local ? RenderForward(index, target, fire) : RenderBackward(index, target, fire);
}

bool TweenManager::RenderForward(std::uint32_t index, double target, bool fire) {
    const Seen r = SeenOf(index);
    auto& q = std::get<detail::SequenceTrack>(At(index).track);
    q.local = target;
    // The items vector is fixed once the sequence has started, so indices stay valid across callbacks.
    for (std::size_t k = 0; k < q.items.size(); ++k) {
        detail::SequenceItem& it = q.items[k];
        if (it.time > target) break;
        if (it.child.IsEmpty()) {
            if (it.fired) continue;
            it.fired = true;
            if (fire && it.callback) it.callback();
        } else {
            TweenRecord* c = LiveChild(it);
            if (!c) continue;
            const double ce = std::min(target - it.time, it.span);
            if ((c->complete && ce >= it.span) || (c->started && ce <= c->elapsed)) continue;
            Goto(it.child.index, ce, fire);
        }
        if (!Same(r)) return false;
    }
    return true;
}

bool TweenManager::RenderBackward(std::uint32_t index, double target, bool fire) {
    const Seen r = SeenOf(index);
    auto& q = std::get<detail::SequenceTrack>(At(index).track);
    q.local = target;
    for (std::size_t k = q.items.size(); k-- > 0;) {
        detail::SequenceItem& it = q.items[k];
        if (it.child.IsEmpty()) {
            // Callbacks fire on forward passes only; passing back re-arms them.
            if (target < it.time) it.fired = false;
            continue;
        }
        TweenRecord* c = LiveChild(it);
        if (!c) continue;
        const double ce = std::min(target - it.time, it.span);
        const bool leavesStart = ce < 0.0 && c->elapsed >= 0.0 && c->started;
        if (ce >= c->elapsed && !leavesStart) continue;
        Goto(it.child.index, ce, fire);
        if (!Same(r)) return false;
    }
    return true;
}

// Puts a tween back at its beginning without callbacks: captured start values are re-applied.
void TweenManager::Rewind(std::uint32_t index) {
    TweenRecord& t = At(index);
    if (t.started) {
        if (t.isSequence) {
            RewindChildren(index);
        } else {
            ApplyAt(t, 0, 0.0);
        }
    }
    if (auto* q = std::get_if<detail::SequenceTrack>(&t.track)) {
        q->loop = 0;
        q->local = 0.0;
    }
    t.elapsed = 0.0;
    t.complete = false;
}

// Latest child first, so where children share a property the earliest start value is left standing.
void TweenManager::RewindChildren(std::uint32_t index) {
    auto& q = std::get<detail::SequenceTrack>(At(index).track);
    for (std::size_t k = q.items.size(); k-- > 0;) {
        detail::SequenceItem& it = q.items[k];
        it.fired = false;
        if (it.child.IsEmpty()) continue;
        TweenRecord* c = LiveChild(it);
        if (!c) continue;
        Rewind(it.child.index);
    }
    q.local = 0.0;
}

void TweenManager::CaptureStart(TweenRecord& t) {
    const bool relative = t.relative;
    std::visit(
        [relative](auto& k) {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, detail::RotationTrack>) {
                k.start = k.get();
                if (k.byEuler && k.mode == RotateMode::Beyond360) {
                    k.startEuler = Transform::QuatToEuler(k.start);
                    k.endEuler = relative ? k.startEuler + k.targetEuler : k.targetEuler;
                } else {
                    const glm::quat to = k.byEuler ? FromDegrees(k.targetEuler) : k.targetQuat;
                    k.end = relative ? k.start * to : to;
                }
            } else if constexpr (std::is_same_v<K, detail::PunchTrack>) {
                k.start = k.get();
            } else if constexpr (!std::is_same_v<K, detail::SequenceTrack>) {
                k.start = k.hasFrom ? k.from : k.get();
                k.end = relative ? k.start + k.target : k.target;
            }
        },
        t.track);
}

void TweenManager::ApplyAt(TweenRecord& t, std::int64_t loop, double local) {
    double frac = t.duration > 0.0 ? local / t.duration : 1.0;
    if (Reversed(t, loop)) frac = 1.0 - frac;
    const auto f = static_cast<float>(frac);
    const float k = f <= 0.0f ? 0.0f : (f >= 1.0f ? 1.0f : t.ease(f));
    const bool relative = t.relative;
    std::visit(
        [&](auto& tr) {
            using K = std::decay_t<decltype(tr)>;
            if constexpr (std::is_same_v<K, detail::RotationTrack>) {
                if (tr.byEuler && tr.mode == RotateMode::Beyond360) {
                    // Relative turns compose onto the start about local axes, so a spin stays a spin.
                    tr.set(relative ? tr.start * FromDegrees(tr.targetEuler * k)
                                    : FromDegrees(Mix(tr.startEuler, tr.endEuler, k)));
                } else if (k == 0.0f || k == 1.0f) {
                    tr.set(k == 0.0f ? tr.start : tr.end);
                } else {
                    tr.set(pm::Slerp(tr.start, tr.end, k));
                }
            } else if constexpr (std::is_same_v<K, detail::PunchTrack>) {
                tr.set(tr.start + PunchOffset(tr.punch, f));
            } else if constexpr (!std::is_same_v<K, detail::SequenceTrack>) {
                tr.set(Mix(tr.start, tr.end, k));
            }
        },
        t.track);
}

void TweenManager::ReachEnd(std::uint32_t index, bool fire) {
    TweenRecord& t = At(index);
    t.complete = true;
    if (!fire) return;
    const Seen r = SeenOf(index);
    if (t.onComplete) {
        t.onComplete();
        if (!Same(r)) return;
    }
    if (t.autoKill && !t.nested) Kill(index, true);
}

// Jumps to the end: of the last loop, or of the current loop for a tween that loops for ever.
void TweenManager::FinishNow(std::uint32_t index) {
    TweenRecord& t = At(index);
    if (!t.Infinite()) return Goto(index, t.Span(), true);
    if (!t.started) {
        CaptureStart(t);
        t.started = true;
    }
    const double active = std::max(0.0, t.elapsed - t.delay);
    const LoopPos p = Locate(t, active);
    if (t.isSequence) {
        if (!WalkSequence(index, p.loop, t.duration, true)) return;
    } else {
        ApplyAt(t, p.loop, t.duration);
    }
    t.elapsed = t.delay + static_cast<double>(p.loop + 1) * t.duration;
    ReachEnd(index, true);
}

}  // namespace platform
