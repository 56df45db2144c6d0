// Transform tweens: getter/setter pairs over one Transform, guarded by a handle to its object.
#include "platform/tween/TransformTweens.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/TweenManager.hpp"

namespace platform {

namespace {

// The transform lives inside its object; once the object is gone the pointer must not be used.
struct Target {
    Transform* t;
    // Taken from the object, not the transform, because the two share one lifetime.
    ObjectHandle life;
    bool Gone() const { return !life.IsValid(); }
};

// Fills in a missing owner through the reference, so it has to run before the settings are moved
// into the tween call.
Target Guard(Transform& t, TweenSettings& s) {
    const ObjectHandle life = t.gameObject().identity();
    // An owner chosen by the caller stays. The returned handle still follows the transform's own
    // object, so the two may differ.
    if (s.owner.IsEmpty()) s.owner = life;
    return {&t, life};
}

// X, Y and Z become 0, 1 and 2, the component order of glm::vec3.
int Index(Axis a) {
    return static_cast<int>(a);
}

// Vector properties of a transform, named by their accessors.
using Get3 = glm::vec3 (*)(const Transform&);
using Set3 = void (*)(Transform&, const glm::vec3&);

// Shared body of the whole-vector tweens. The lambdas hold the target and the accessor pointers by
// value, since they are called long after this function has returned.
TweenHandle Vector(TweenManager& tweens, Transform& t, Get3 get, Set3 set, glm::vec3 to, TweenSettings s) {
    const Target g = Guard(t, s);
    // Zero is only a placeholder once the object is gone; the setter then drops whatever is
    // computed from it.
    return tweens.To<glm::vec3>([g, get] { return g.Gone() ? glm::vec3(0.0f) : get(*g.t); },
                                [g, set](const glm::vec3& v) {
                                    if (!g.Gone()) set(*g.t, v);
                                },
                                to, std::move(s));
}

// Tweens one component as a float and leaves the other two to whoever else moves them.
TweenHandle OneAxis(TweenManager& tweens, Transform& t, Get3 get, Set3 set, Axis axis, float to,
                    TweenSettings s) {
    const Target g = Guard(t, s);
    const int i = Index(axis);
    return tweens.To<float>([g, get, i] { return g.Gone() ? 0.0f : get(*g.t)[i]; },
                            [g, get, set, i](const float& x) {
                                if (g.Gone()) return;
                                // The vector is read again on every step, so tweens on different
                                // axes of one transform can run together. With (1, 2, 3), Axis::Y
                                // and x = 5, the write is (1, 5, 3).
                                glm::vec3 v = get(*g.t);
                                v[i] = x;
                                set(*g.t, v);
                            },
                            to, std::move(s));
}

// These small wrappers give the accessors the plain function signatures of Get3 and Set3, so one
// body can serve position, local position and scale.
glm::vec3 GetPosition(const Transform& t) {
    return t.position();
}
void SetPosition(Transform& t, const glm::vec3& v) {
    t.SetPosition(v);
}
glm::vec3 GetLocalPosition(const Transform& t) {
    return t.localPosition();
}
void SetLocalPosition(Transform& t, const glm::vec3& v) {
    t.SetLocalPosition(v);
}
glm::vec3 GetLocalScale(const Transform& t) {
    return t.localScale();
}
void SetLocalScale(Transform& t, const glm::vec3& v) {
    t.SetLocalScale(v);
}

}  // namespace

TweenHandle TweenPosition(TweenManager& tweens, Transform& t, glm::vec3 to, TweenSettings s) {
    return Vector(tweens, t, GetPosition, SetPosition, to, std::move(s));
}

// Reads and writes the world position, so the axis is a world axis even under a rotated parent.
TweenHandle TweenPositionAxis(TweenManager& tweens, Transform& t, Axis axis, float to, TweenSettings s) {
    return OneAxis(tweens, t, GetPosition, SetPosition, axis, to, std::move(s));
}

TweenHandle TweenLocalPosition(TweenManager& tweens, Transform& t, glm::vec3 to, TweenSettings s) {
    return Vector(tweens, t, GetLocalPosition, SetLocalPosition, to, std::move(s));
}

TweenHandle TweenLocalPositionAxis(TweenManager& tweens, Transform& t, Axis axis, float to, TweenSettings s) {
    return OneAxis(tweens, t, GetLocalPosition, SetLocalPosition, axis, to, std::move(s));
}

TweenHandle TweenLocalScale(TweenManager& tweens, Transform& t, glm::vec3 to, TweenSettings s) {
    return Vector(tweens, t, GetLocalScale, SetLocalScale, to, std::move(s));
}

TweenHandle TweenLocalScaleAxis(TweenManager& tweens, Transform& t, Axis axis, float to, TweenSettings s) {
    return OneAxis(tweens, t, GetLocalScale, SetLocalScale, axis, to, std::move(s));
}

// Rotations bypass Vector because the value being read and written is a quaternion, while the
// target stays in Euler degrees for RotateEuler to interpret with the mode.
TweenHandle TweenRotation(TweenManager& tweens, Transform& t, glm::vec3 toDegrees, TweenSettings s,
                          RotateMode mode) {
    const Target g = Guard(t, s);
    // glm::quat takes w first, so the placeholder for a vanished object is the identity rotation.
    return tweens.RotateEuler([g] { return g.Gone() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : g.t->rotation(); },
                              [g](const glm::quat& q) {
                                  if (!g.Gone()) g.t->SetRotation(q);
                              },
                              toDegrees, std::move(s), mode);
}

// Same scheme as TweenRotation, but both accessors work relative to the parent; mixing a local
// getter with a world setter would make a parented object jump.
TweenHandle TweenLocalRotation(TweenManager& tweens, Transform& t, glm::vec3 toDegrees, TweenSettings s,
                               RotateMode mode) {
    const Target g = Guard(t, s);
    return tweens.RotateEuler(
        [g] { return g.Gone() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : g.t->localRotation(); },
        [g](const glm::quat& q) {
            if (!g.Gone()) g.t->SetLocalRotation(q);
        },
        toDegrees, std::move(s), mode);
}

// A punch has no end value: its strength comes from the punch settings, and the getter supplies
// the scale it swings around. The placeholder here is 1, the neutral scale.
TweenHandle PunchLocalScale(TweenManager& tweens, Transform& t, PunchSettings punch, TweenSettings s) {
    const Target g = Guard(t, s);
    return tweens.Punch([g] { return g.Gone() ? glm::vec3(1.0f) : g.t->localScale(); },
                        [g](const glm::vec3& v) {
                            if (!g.Gone()) g.t->SetLocalScale(v);
                        },
                        punch, std::move(s));
}

}  // namespace platform
