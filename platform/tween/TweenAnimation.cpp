// TweenAnimation: builds its one tween from the designer fields on first use and forwards the
// controls to it. The tween is owned by this component and dies with it.
#include "platform/tween/TweenAnimation.hpp"

#include <spdlog/spdlog.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/tween/Tintable.hpp"
#include "platform/tween/TweenManager.hpp"

namespace platform {

void TweenAnimation::Fields(FieldVisitor& v) {
    v("id", id);
    // The labels stand in the declaration order of Kind; a new kind needs its label at the same
    // position.
    v.Enum("kind", kind, {"Move", "LocalMove", "Rotate", "LocalRotate", "Scale", "Fade", "PunchScale"});
    v("to", to);
    v("from", from);
    v("useFrom", useFrom);
    v("toAlpha", toAlpha);
    v("fromAlpha", fromAlpha);
    v("relative", relative);
    v("duration", duration, kSeconds);
    v("delay", delay, kSeconds);
    v.Enum("ease", ease, AllEaseNames());
    v("loops", loops);
    v.Enum("loopType", loopType, {"Restart", "Yoyo"});
    v.Enum("rotateMode", rotateMode, {"Shortest", "Beyond360"});
    v("vibrato", vibrato);
    v("elasticity", elasticity);
    v("autoplay", autoplay);
}

// The first enable finds a freshly built, paused tween and plays it. A later one resumes a tween
// stopped midway, or replays a finished one, for which Play alone is not used.
void TweenAnimation::OnEnable() {
    if (!autoplay || !EnsureTween()) return;
    if (handle_.IsComplete()) {
        handle_.Restart();
    } else {
        handle_.Play();
    }
}

// The tween's callbacks hold raw pointers to the Transform and, for FadeAlpha, to this component,
// so it must not run on after them.
void TweenAnimation::OnDestroy() {
    handle_.Kill();
}

void TweenAnimation::Restart() {
    if (EnsureTween()) handle_.Restart();
}

void TweenAnimation::Play() {
    if (EnsureTween()) handle_.Play();
}

// Builds nothing: a tween that does not exist yet is not running, and a new one starts out paused
// anyway.
void TweenAnimation::Pause() {
    handle_.Pause();
}

// Builds the tween if needed, so completing one that was never played still jumps to its end
// value.
void TweenAnimation::Complete() {
    if (EnsureTween()) handle_.Complete();
}

void TweenAnimation::Kill() {
    handle_.Kill();
    // Without this flag EnsureTween would see an inactive handle and build the tween anew on the
    // next Play or Restart.
    killed_ = true;
}

bool TweenAnimation::EnsureTween() {
    // Both flags are final. After one failed build there is no second try, so a missing colour
    // component is logged once, and adding one later does not help.
    if (killed_ || failed_) return false;
    if (handle_.IsActive()) return true;
    if (duration < 0.0f || loops == 0 || loops < -1) {
        spdlog::warn(
            "tween: TweenAnimation '{}' on '{}': duration {} and loops {} are out of range; using {} and {}",
            id, gameObject().Path(), duration, loops, duration < 0.0f ? 0.0f : duration,
            loops < -1 ? -1 : (loops == 0 ? 1 : loops));
    }
    // Keeping the tween after it finishes (autoKill off) lets Restart reuse it, and creating it
    // paused leaves the start to the caller. The settings are copies: changing duration or ease
    // later does not alter a tween already built.
    const TweenSettings s{.duration = duration,
                          .delay = delay,
                          .ease = ease,
                          .loops = loops,
                          .loopType = loopType,
                          .relative = relative,
                          .autoKill = false,
                          .paused = true,
                          .owner = identity()};
    handle_ = CreateTween(s);
    // An empty handle from CreateTween, as when a fade finds nothing to fade, ends up here as a
    // failure.
    failed_ = !handle_.IsActive();
    return !failed_;
}

TweenHandle TweenAnimation::CreateTween(const TweenSettings& s) {
    TweenManager& tweens = *TweenManager::Of(world());
    Transform* t = &transform();
    // With `useFrom` the start is the designer's value: the getter is read only when the tween starts.
    const bool fixed = useFrom;
    // Copied so that the getters below capture the value and not this component.
    const glm::vec3 start = from;
    switch (kind) {
        case Kind::Move:
            return tweens.To<glm::vec3>([t, fixed, start] { return fixed ? start : t->position(); },
                                        [t](const glm::vec3& p) { t->SetPosition(p); }, to, s);
        case Kind::LocalMove:
            return tweens.To<glm::vec3>([t, fixed, start] { return fixed ? start : t->localPosition(); },
                                        [t](const glm::vec3& p) { t->SetLocalPosition(p); }, to, s);
        case Kind::Scale:
            return tweens.To<glm::vec3>([t, fixed, start] { return fixed ? start : t->localScale(); },
                                        [t](const glm::vec3& v) { t->SetLocalScale(v); }, to, s);
        case Kind::Rotate:
            // The getter must return a quaternion, so a fixed start is converted, while the target
            // stays in Euler degrees: as a quaternion, a turn to 370 degrees would look the same
            // as one to 10, and rotateMode could not tell them apart.
            return tweens.RotateEuler(
                [t, fixed, start] { return fixed ? Transform::EulerToQuat(start) : t->rotation(); },
                [t](const glm::quat& q) { t->SetRotation(q); }, to, s, rotateMode);
        case Kind::LocalRotate:
            return tweens.RotateEuler(
                [t, fixed, start] { return fixed ? Transform::EulerToQuat(start) : t->localRotation(); },
                [t](const glm::quat& q) { t->SetLocalRotation(q); }, to, s, rotateMode);
        case Kind::PunchScale:
            // The getter reads the current scale in every case, so useFrom and from have no effect
            // on a punch.
            return tweens.Punch([t] { return t->localScale(); },
                                [t](const glm::vec3& v) { t->SetLocalScale(v); },
                                {.punch = to, .vibrato = vibrato, .elasticity = elasticity}, s);
        case Kind::Fade:
            return CreateFade(s);
    }
    return {};
}

TweenHandle TweenAnimation::CreateFade(const TweenSettings& s) {
    // Tintable wins when the object has both kinds of component; the Fadeable is then left alone.
    if (auto* tint = gameObject().GetComponent<Tintable>()) return FadeColor(*tint, s);
    if (auto* fade = gameObject().GetComponent<Fadeable>()) return FadeAlpha(*fade, s);
    spdlog::error("tween: TweenAnimation '{}' on '{}' fades, but the object has no colour component", id,
                  gameObject().Path());
    return {};
}

TweenHandle TweenAnimation::FadeColor(Tintable& tint, const TweenSettings& s) {
    // The colour component may be destroyed on its own; the tween then stops touching it.
    auto* object = dynamic_cast<Object*>(&tint);
    // Tintable itself has no identity, so the cast crosses over to the Object side of the same
    // component to get a handle that can tell when it is destroyed.
    const ObjectHandle life = object ? object->identity() : ObjectHandle{};
    Tintable* t = &tint;
    const bool fixed = useFrom;
    const float start = fromAlpha;
    return TweenManager::Of(world())->To<float>(
        [t, life, fixed, start] { return fixed || !life.IsValid() ? start : t->TweenColor().a; },
        [t, life](const float& a) {
            if (!life.IsValid()) return;
            // The colour is read afresh at each step and only alpha replaced, so red, green and
            // blue changes made by other code during the fade survive.
            glm::vec4 c = t->TweenColor();
            c.a = a;
            t->SetTweenColor(c);
        },
        toAlpha, s);
}

// A Fadeable cannot be read back, so the alpha it was last given is kept here (1 = as authored).
TweenHandle TweenAnimation::FadeAlpha(Fadeable& fade, const TweenSettings& s) {
    auto* object = dynamic_cast<Object*>(&fade);
    const ObjectHandle life = object ? object->identity() : ObjectHandle{};
    Fadeable* f = &fade;
    const bool fixed = useFrom;
    const float start = fromAlpha;
    // Without useFrom the first fade starts at 1, whatever alpha other code has given the
    // component, because only values set through this tween are recorded.
    return TweenManager::Of(world())->To<float>([this, fixed, start] { return fixed ? start : fadeAlpha_; },
                                                [this, f, life](const float& a) {
                                                    // Recorded even when the component is gone, so the
                                                    // getter keeps matching the tween's own progress.
                                                    fadeAlpha_ = a;
                                                    if (life.IsValid()) f->SetAlpha(a);
                                                },
                                                toAlpha, s);
}

}  // namespace platform
