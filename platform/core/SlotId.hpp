// The one handle scheme of the engine: an index into an owner's table of slots plus the generation that
// slot had when the id was made. A freed slot takes a new generation, so an id to what was there reads
// dead instead of naming whatever reuses the slot; generation 0 is never handed out, so the all-zero id
// is null. What the index means (an object table's id, a tween manager's record) is the owner's business,
// and `Tag` keeps one owner's ids from passing for another's. Object handles (Ref) and tween handles are
// both built on it. Plain data: any thread may copy it.
#pragma once

#include <cstdint>
#include <type_traits>

namespace platform {

template <class Tag>
struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    // True for an id that never named anything, as opposed to one whose slot has moved on.
    constexpr bool IsEmpty() const { return generation == 0; }
    friend constexpr bool operator==(const SlotId&, const SlotId&) = default;
};

static_assert(sizeof(SlotId<void>) == 8 && std::is_trivially_copyable_v<SlotId<void>>);

}  // namespace platform
