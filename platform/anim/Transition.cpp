/*
 * Hands every setting of a transition to the visitor under its content name, whatever the kind.
 */
#include "platform/anim/Transition.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace platform {

void Transition::Fields(FieldVisitor& v) {
    v("group", group);
    // Listed in the same order as the TransitionKind enumerators; keep the two in step.
    v.Enum("kind", kind, {"ScalePop", "Fade", "MoveBy", "Rotate", "Sound", "SetActive"});
    v("target", target);
    v("delay", delay, kSeconds);
    v("duration", duration, kSeconds);
    v.Enum("ease", ease, AllEaseNames());
    v("loops", loops);
    v("yoyo", yoyo);
    v("from", from);
    v("to", to);
    v("amount", amount);
    v("alphaFrom", alphaFrom);
    v("alphaTo", alphaTo);
    v.Enum("clip", clip, AudioClipNames());
    v("volume", volume);
    v("active", active);
}

}  // namespace platform
