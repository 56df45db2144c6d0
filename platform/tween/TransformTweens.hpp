// Tweens of a Transform's position, rotation and scale, for code that animates objects directly
// (a bar filling, a button sliding aside, a weapon tilting). Each setter checks that the object still
// exists, and a tween without an owner is owned by the object it moves. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "platform/tween/TweenHandle.hpp"
#include "platform/tween/TweenSettings.hpp"

namespace platform {

class Transform;
class TweenManager;

enum class Axis { X, Y, Z };

TweenHandle TweenPosition(TweenManager& tweens, Transform& t, glm::vec3 to, TweenSettings s = {});
TweenHandle TweenPositionAxis(TweenManager& tweens, Transform& t, Axis axis, float to, TweenSettings s = {});
TweenHandle TweenLocalPosition(TweenManager& tweens, Transform& t, glm::vec3 to, TweenSettings s = {});
TweenHandle TweenLocalPositionAxis(TweenManager& tweens, Transform& t, Axis axis, float to,
                                   TweenSettings s = {});
TweenHandle TweenLocalScale(TweenManager& tweens, Transform& t, glm::vec3 to, TweenSettings s = {});
TweenHandle TweenLocalScaleAxis(TweenManager& tweens, Transform& t, Axis axis, float to,
                                TweenSettings s = {});
// Euler degrees in the Transform's convention.
TweenHandle TweenRotation(TweenManager& tweens, Transform& t, glm::vec3 toDegrees, TweenSettings s = {},
                          RotateMode mode = RotateMode::Shortest);
TweenHandle TweenLocalRotation(TweenManager& tweens, Transform& t, glm::vec3 toDegrees, TweenSettings s = {},
                               RotateMode mode = RotateMode::Shortest);
TweenHandle PunchLocalScale(TweenManager& tweens, Transform& t, PunchSettings punch, TweenSettings s = {});

}  // namespace platform
