// World position, rotation and scale of an object in one walk up its parents: what physics reads each
// sync. Matches Transform's own position()/rotation()/lossyScale() without building matrices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class Transform;

struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const WorldPose&) const = default;
};

// The transform's own (local) values as a pose.
WorldPose LocalPose(const Transform& transform);

// `local` placed in `parent`: scale, rotate, then translate, as the T * R * S world matrix does.
WorldPose Compose(const WorldPose& parent, const WorldPose& local);

// What a world pose is made of. Equal samples give equal poses, so comparing a sample with the last one
// synced tells whether an object moved without composing its pose.
struct PoseSample {
    WorldPose parent;
    WorldPose local;
    WorldPose World() const { return Compose(parent, local); }
    // True when `transform` placed in `parentPose` is still what this sample holds (compared in place).
    bool Matches(const WorldPose& parentPose, const Transform& transform) const;
};

WorldPose PoseOf(const Transform& transform);
PoseSample SampleOf(const Transform& transform);

// World poses of parents, so colliders that share parents (a station's obstacles) walk the shared part of
// the chain once per pass. Reset() starts a pass; a pose kept from an earlier pass is checked against its
// parent's pose and local values before it is used again. No transform may change during a pass.
class PoseCache {
public:
    void Reset() { ++pass_; }
    WorldPose Of(const Transform& transform);
    // The world pose of the transform's parent (identity for a root); valid until the next call.
    const WorldPose& ParentOf(const Transform& transform);
    // The same for a parent that is known (null for a root): the sync's inner loop, kept inline.
    const WorldPose& PoseOfParent(const Transform* parent) {
        if (!parent) return identity_;
        const Slot& slot = slots_[SlotOf(*parent)];
        return slot.transform == parent && slot.pass == pass_ ? slot.world : ParentPose(*parent);
    }

private:
    struct Slot {
        const Transform* transform = nullptr;
        std::uint32_t pass = 0;
        PoseSample sample;
        WorldPose world;
    };
    const WorldPose& ParentPose(const Transform& parent);
    std::size_t SlotOf(const Transform& t) const {
        // Fibonacci hashing: objects sit at regular strides in memory, so their plain low bits collide.
        const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&t));
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }

    static constexpr int kSlotBits = 8;
    std::array<Slot, 1u << kSlotBits> slots_{};
    std::uint32_t pass_ = 1;
    WorldPose identity_;
};

// True when two poses differ by more than float round-off of a write and read back through a parent.
bool Moved(const glm::vec3& a, const glm::vec3& b);
bool Turned(const glm::quat& a, const glm::quat& b);

}  // namespace platform
