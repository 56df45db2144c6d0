/*
 * Starts configured transitions as tweens, delayed actions or immediate ones. Begin and BeginNamed
 * pass indices to BeginOne, which carries out undelayed sounds and activations on the spot, puts
 * delayed ones in pending_, and keeps the other kinds in running_, one slot per transition. Stop
 * and IsPlaying look at both lists.
 */
#include "platform/anim/TransitionSet.hpp"

#include <algorithm>

#include "platform/anim/ColorTargets.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/TweenManager.hpp"

namespace platform {

namespace {

// `relative` is set for MoveBy and Rotate, whose `amount` is an offset and not an end value.
TweenSettings Timing(const Transition& t, ObjectHandle owner, bool relative = false) {
    return {.duration = t.duration,
            .delay = t.delay,
            .ease = t.ease,
            .loops = t.loops,
            .loopType = t.yoyo ? LoopType::Yoyo : LoopType::Restart,
            .relative = relative,
            .owner = owner};
}

}  // namespace

void TransitionSet::Fields(FieldVisitor& v) {
    v("transitions", transitions);
    v("beginOnEnable", beginOnEnable);
}

void TransitionSet::OnEnable() {
    if (beginOnEnable) Begin();
}

void TransitionSet::Begin() {
    for (std::size_t i = 0; i < transitions.size(); ++i) BeginOne(i);
}

void TransitionSet::BeginNamed(std::string_view group) {
    for (std::size_t i = 0; i < transitions.size(); ++i)
        if (transitions[i].group == group) BeginOne(i);
}

void TransitionSet::Stop(bool complete) {
    for (const TweenHandle& h : running_) h.Kill(complete);
    for (const TweenHandle& h : pending_) h.Kill(complete);
    // running_ keeps its entries because slot i belongs to transition i; pending_ has no such
    // order and can be emptied.
    pending_.clear();
}

bool TransitionSet::IsPlaying() const {
    const auto playing = [](const TweenHandle& h) { return h.IsPlaying(); };
    return std::any_of(running_.begin(), running_.end(), playing) ||
           std::any_of(pending_.begin(), pending_.end(), playing);
}

void TransitionSet::SetSoundVolume(float volume) {
    for (Transition& t : transitions)
        if (t.playsSound()) t.volume = volume;
}

GameObject* TransitionSet::TargetOf(const Transition& t) const {
    return t.target ? t.target.Get() : &gameObject();
}

void TransitionSet::BeginOne(std::size_t i) {
    // Without a tween manager nothing begins, not even an undelayed sound.
    if (!TweenManager::Of(world())) return;
    // Follows the public list's current length, so that slot i exists below.
    running_.resize(transitions.size());
    // Drops handles that are done, so repeated Begin calls do not grow the list. Those still
    // waiting stay: beginning a delayed sound twice plays it twice.
    std::erase_if(pending_, [](const TweenHandle& h) { return !h.IsActive(); });
    const Transition& t = transitions[i];
    if (t.kind == TransitionKind::Sound) {
        if (t.delay <= 0.0f)
            PlaySound(t);
        else
            pending_.push_back(AtDelay(t, [this, i] {
                // Looked up again when the delay ends, so a volume set meanwhile by SetSoundVolume
                // counts; the bounds check covers a list that was shortened during the wait.
                if (i < transitions.size()) PlaySound(transitions[i]);
            }));
        return;
    }
    GameObject* target = TargetOf(t);
    if (!target) return;  // its target object is gone
    switch (t.kind) {
        case TransitionKind::SetActive: {
            // The action holds a Ref and a copy of the flag, so it copes with a target destroyed
            // during the delay and ignores later edits to the transition.
            Ref<GameObject> ref(target);
            const bool on = t.active;
            if (t.delay <= 0.0f)
                target->SetActive(on);
            else
                pending_.push_back(AtDelay(t, [ref, on] {
                    if (GameObject* o = ref.Get()) o->SetActive(on);
                }));
            return;
        }
        default:
            // Completes the previous run before starting anew, so a restarted MoveBy does not lose
            // distance. With one loop and an amount of 10, a restart halfway jumps to 10 and then
            // heads for 20.
            running_[i].Kill(true);
            running_[i] = StartTween(t, *target);
    }
}

TweenHandle TransitionSet::StartTween(const Transition& t, GameObject& target) {
    TweenManager& tweens = *TweenManager::Of(world());
    // The closures below test this Ref on each call, because the target may be destroyed while the
    // tween still runs.
    const Ref<GameObject> ref(&target);
    switch (t.kind) {
        case TransitionKind::ScalePop:
            return tweens.FromTo<glm::vec3>(
                [ref] { return ref ? ref->transform().localScale() : glm::vec3(1.0f); },
                [ref](const glm::vec3& s) {
                    if (ref) ref->transform().SetLocalScale(s);
                },
                t.from, t.to, Timing(t, identity()));
        case TransitionKind::MoveBy:
            return tweens.To<glm::vec3>(
                [ref] { return ref ? ref->transform().localPosition() : glm::vec3(0.0f); },
                [ref](const glm::vec3& p) {
                    if (ref) ref->transform().SetLocalPosition(p);
                },
                t.amount, Timing(t, identity(), true));
        // Beyond360 matters for whole turns: 360 degrees ends in the orientation it began with, so
        // a shortest-path rotation would not move.
        case TransitionKind::Rotate:
            return tweens.RotateEuler(
                [ref] { return ref ? ref->transform().localRotation() : glm::quat(1, 0, 0, 0); },
                [ref](const glm::quat& q) {
                    if (ref) ref->transform().SetLocalRotation(q);
                },
                t.amount, Timing(t, identity(), true), RotateMode::Beyond360);
        case TransitionKind::Fade:
            // Always from alphaFrom, so the start value need not be read back (a Fadeable cannot be).
            return tweens.FromTo<float>([from = t.alphaFrom] { return from; },
                                        [ref](const float& alpha) {
                                            if (ref) SetAlphaUnder(*ref, alpha);
                                        },
                                        t.alphaFrom, t.alphaTo, Timing(t, identity()));
        // The remaining kinds are handled in BeginOne and have no tween; they get an empty handle.
        default:
            return {};
    }
}

// A sequence of just a wait and a call, so the transition's duration, ease and loops play no part
// for sounds and activations.
TweenHandle TransitionSet::AtDelay(const Transition& t, std::function<void()> action) {
    SequenceHandle s = TweenManager::Of(world())->Sequence({.owner = identity()});
    s.AppendInterval(t.delay).AppendCallback(std::move(action));
    return s;
}

void TransitionSet::PlaySound(const Transition& t) {
    // In a world without audio the sound is skipped silently.
    if (Audio* audio = Audio::Of(world())) audio->Play(t.clip, t.volume, false);
}

}  // namespace platform
