/*
 * Composes world poses by walking up the parents, either afresh or through PoseCache's slots. In
 * the cache, ParentOf and ParentPose call each other upwards until they meet the root or a slot
 * already checked in this pass. On the way back down each level keeps its stored pose if its
 * sample still matches, or composes it again. A change high up reaches descendants through the
 * parent pose held in their samples.
 */
#include "platform/physics/WorldPose.hpp"

#include <cmath>
#include <cstdint>

#include "platform/core/BitCast.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

namespace {

const WorldPose kIdentity{};

// Bit patterns, or-ed together without branches: equal bits compose to the same pose.
std::uint32_t Diff(float a, float b) {
    // Stricter than ==: 0.0 and -0.0 count as different, which costs one needless composition,
    // while a NaN matches itself when its bits agree.
    return BitCast<std::uint32_t>(a) ^ BitCast<std::uint32_t>(b);
}
std::uint32_t Diff(const glm::vec3& a, const glm::vec3& b) {
    return Diff(a.x, b.x) | Diff(a.y, b.y) | Diff(a.z, b.z);
}
std::uint32_t Diff(const glm::quat& a, const glm::quat& b) {
    return Diff(a.x, b.x) | Diff(a.y, b.y) | Diff(a.z, b.z) | Diff(a.w, b.w);
}

std::uint32_t Diff(const WorldPose& a, const WorldPose& b) {
    return Diff(a.position, b.position) | Diff(a.rotation, b.rotation) | Diff(a.scale, b.scale);
}

}  // namespace

WorldPose LocalPose(const Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

// With `up` at x = 1, scaled by 2 and unturned, a local x of 3 lands at 1 + 2 * 3 = 7.
WorldPose Compose(const WorldPose& up, const WorldPose& local) {
    return {up.position + up.rotation * (up.scale * local.position), up.rotation * local.rotation,
            up.scale * local.scale};
}

bool PoseSample::Matches(const WorldPose& parentPose, const Transform& t) const {
    return (Diff(local.position, t.localPosition()) | Diff(local.rotation, t.localRotation()) |
            Diff(local.scale, t.localScale()) | Diff(parent, parentPose)) == 0;
}

WorldPose PoseOf(const Transform& t) {
    const GameObject* parent = t.gameObject().parent();
    return parent ? Compose(PoseOf(parent->transform()), LocalPose(t)) : LocalPose(t);
}

PoseSample SampleOf(const Transform& t) {
    const GameObject* parent = t.gameObject().parent();
    return {parent ? PoseOf(parent->transform()) : kIdentity, LocalPose(t)};
}

// --- PoseCache ----------------------------------------------------------------------

WorldPose PoseCache::Of(const Transform& t) {
    return Compose(ParentOf(t), LocalPose(t));
}

const WorldPose& PoseCache::ParentOf(const Transform& t) {
    const GameObject* parent = t.gameObject().parent();
    return PoseOfParent(parent ? &parent->transform() : nullptr);
}

const WorldPose& PoseCache::ParentPose(const Transform& parent) {
    if (const Slot& slot = slots_[SlotOf(parent)]; slot.transform == &parent && slot.pass == pass_)
        return slot.world;
    // A copy: the climb may have used this very slot for an ancestor.
    const WorldPose up = ParentOf(parent);
    // Transforms that share a slot overwrite each other; the one displaced is composed again at
    // its next use.
    Slot& slot = slots_[SlotOf(parent)];
    // Kept from earlier passes: checking the sample is cheaper than composing again.
    if (slot.transform != &parent || !slot.sample.Matches(up, parent)) {
        slot.transform = &parent;
        slot.sample = {up, LocalPose(parent)};
        slot.world = slot.sample.World();
    }
    slot.pass = pass_;
    return slot.world;
}

// --- tolerances ---------------------------------------------------------------------

bool Moved(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    // Grows with distance from the origin, as float spacing does: at length 99 it is 1e-5 * 100 =
    // 0.001 per axis.
    const float tolerance = 1e-5f * (1.0f + glm::max(glm::length(a), glm::length(b)));
    return d.x > tolerance || d.y > tolerance || d.z > tolerance;
}

bool Turned(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same turn, hence the abs. For unit quaternions the limit is about 0.16
    // degrees.
    return std::abs(glm::dot(a, b)) < 1.0f - 1e-6f;
}

}  // namespace platform
