/*
 * Samples keyframe channels at a given time and writes the results to an object hierarchy. Apply
 * resolves each track's path from the root, and ApplyTrack samples just the channels that have
 * keys. Sampling does a binary search and Duration reads the last key alone, so SortKeys must have
 * run first on keys that may be out of order.
 */
#include "platform/anim/AnimationClip.hpp"

#include <algorithm>

#include "platform/anim/ColorTargets.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace platform {

void Vec3Key::Fields(FieldVisitor& v) {
    v("time", time, kSeconds);
    v("value", value);
}

void ColorKey::Fields(FieldVisitor& v) {
    v("time", time, kSeconds);
    v("value", value);
}

void AnimationTrack::Fields(FieldVisitor& v) {
    v("path", path);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("color", color);
}

void AnimationClip::Fields(FieldVisitor& v) {
    v("name", name);
    v("loop", loop);
    v("tracks", tracks);
}

namespace {

template <class Key>
float LastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

// Needs at least one key, since front() and back() are read unconditionally; ApplyTrack tests for
// empty channels before it calls.
template <class Key>
decltype(Key::value) Sample(const std::vector<Key>& keys, float t) {
    // Written as "not after the first" so that a NaN holds the first pose instead of searching past the end.
    if (!(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    // The early returns leave t strictly between the first and last times, so a key exists on both
    // sides.
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // With keys at 1 s and 3 s, t = 1.5 gives k = 0.25, a quarter of the way between their values.
    const float k = span > 0.0f ? (t - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * k;
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys that share a time keep their listed order and make the value jump there.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void ApplyTrack(const AnimationTrack& track, GameObject& target, float t) {
    Transform& tr = target.transform();
    if (!track.position.empty()) tr.SetLocalPosition(Sample(track.position, t));
    if (!track.rotation.empty()) tr.SetLocalEulerAngles(Sample(track.rotation, t));
    if (!track.scale.empty()) tr.SetLocalScale(Sample(track.scale, t));
    if (!track.color.empty()) SetColorOn(target, Sample(track.color, t));
}

}  // namespace

float AnimationClip::Duration() const {
    float d = 0.0f;
    for (const auto& tr : tracks)
        d = std::max(
            {d, LastTime(tr.position), LastTime(tr.rotation), LastTime(tr.scale), LastTime(tr.color)});
    return d;
}

void AnimationClip::Apply(GameObject& root, float time) const {
    for (const auto& track : tracks) {
        // A path that finds nothing skips its own track; the others still apply.
        GameObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (target) ApplyTrack(track, *target, time);
    }
}

void AnimationClip::SortKeys() {
    for (auto& tr : tracks) {
        SortByTime(tr.position);
        SortByTime(tr.rotation);
        SortByTime(tr.scale);
        SortByTime(tr.color);
    }
}

}  // namespace platform
