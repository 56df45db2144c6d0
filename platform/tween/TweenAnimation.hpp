// TweenAnimation: the designer tween component. Scene files configure one tween of its own object
// (move, rotate, scale, fade, punch); code only restarts, plays, pauses, completes or kills it.
// The tween runs in the engine's TweenManager and dies with the component. Main thread only.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenHandle.hpp"
#include "platform/tween/TweenSettings.hpp"

namespace platform {

class Fadeable;
class Tintable;

class TweenAnimation : public Component {
public:
    enum class Kind {
        Move,         // world position
        LocalMove,    // local position
        Rotate,       // world rotation, `to` in Euler degrees
        LocalRotate,  // local rotation, `to` in Euler degrees
        Scale,        // local scale
        Fade,         // alpha of the object's Tintable (or else Fadeable) component
        PunchScale,   // local scale swings by `to` and returns
    };

    // --- designer fields ------------------------------------------------------------
    std::string id;
    Kind kind = Kind::LocalMove;
    glm::vec3 to{0.0f};    // end value; the amount when `relative`; the punch for PunchScale
    glm::vec3 from{0.0f};  // start value when `useFrom`
    bool useFrom = false;
    float toAlpha = 0.0f;  // Fade only
    float fromAlpha = 1.0f;
    bool relative = false;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1 loops for ever
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    int vibrato = 10;  // PunchScale only
    float elasticity = 1.0f;
    // Starts (or resumes, or replays once finished) every time the component is enabled.
    bool autoplay = true;

    void Fields(FieldVisitor& v) override;

    // --- what code does with it -----------------------------------------------------------
    // From the beginning: start value re-applied, start delay played again.
    void Restart();
    void Play();
    void Pause();
    // Jumps to the end and stays there (Restart still works).
    void Complete();
    // Ends the tween where it is, for good: later calls do nothing.
    void Kill();

    bool IsPlaying() const { return handle_.IsPlaying(); }
    bool IsComplete() const { return handle_.IsComplete(); }
    bool IsKilled() const { return killed_; }
    TweenHandle handle() const { return handle_; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Builds the tween on first use (paused); false once killed or when the object cannot be tweened.
    bool EnsureTween();
    TweenHandle CreateTween(const TweenSettings& s);
    TweenHandle CreateFade(const TweenSettings& s);
    TweenHandle FadeColor(Tintable& tint, const TweenSettings& s);
    TweenHandle FadeAlpha(Fadeable& fade, const TweenSettings& s);

    TweenHandle handle_;
    bool killed_ = false;
    bool failed_ = false;
    float fadeAlpha_ = 1.0f;
};

}  // namespace platform
