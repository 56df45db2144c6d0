// Keyframed clips, designer data of an Animator: each track drives one object (the animator's own or a
// descendant by path) through local position, rotation (Euler degrees), scale and colour keys, linearly
// between keys and held before the first and after the last. A channel without keys is left alone.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

class FieldVisitor;
class GameObject;

struct Vec3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
    void Fields(FieldVisitor& v);
};

struct ColorKey {
    float time = 0.0f;
    glm::vec4 value{1.0f};
    void Fields(FieldVisitor& v);
};

struct AnimationTrack {
    std::string path{};  // empty: the animator's own object; else "Child/Leaf" below it
    std::vector<Vec3Key> position{};
    std::vector<Vec3Key> rotation{};
    std::vector<Vec3Key> scale{};
    std::vector<ColorKey> color{};  // reaches the target's Tintable components
    void Fields(FieldVisitor& v);
};

struct AnimationClip {
    std::string name{};
    bool loop = false;
    std::vector<AnimationTrack> tracks{};
    void Fields(FieldVisitor& v);

    // Time of the last key of any track.
    float Duration() const;
    // Puts every track's target into its pose at `time` (already wrapped or clamped by the caller).
    void Apply(GameObject& root, float time) const;
    // Orders each channel's keys by time (designers may list them in any order).
    void SortKeys();
};

}  // namespace platform
