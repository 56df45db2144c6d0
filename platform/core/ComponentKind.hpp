// Component queries by type tag: every component carries the tag of its concrete type, set once when
// it is made, so `ComponentCast<T>` answers "is this a T?" with one pointer compare for the type itself
// and, for a base or an interface, from a few remembered answers of that concrete type, never from a
// dynamic_cast per query. Answers are learnt once per (concrete type, queried type) under a lock and
// read lock-free, so worlds on several threads share them safely.
#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>

namespace platform {

class Component;

namespace detail {

// What one concrete component type is known to be: queried types and where each sits in it.
struct ComponentKind {
    static constexpr int kAnswers = 8;
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    const void* query[kAnswers]{};
    std::ptrdiff_t offset[kAnswers]{};
    // Entries below this are written once and for good.
    std::atomic<int> known{0};
};

template <class T>
inline constinit ComponentKind kKindOf{};
// A queried type's identity: the address of its own constant.
template <class T>
inline constexpr char kQueryKey = 0;

using DynamicCast = void* (*)(Component&);
// The answer the slow way, remembered for the next query of this pair when there is room.
void* LearnCast(Component& c, ComponentKind* kind, const void* key, DynamicCast cast);

inline void* KnownCast(Component& c, ComponentKind* kind, const void* key, DynamicCast cast) {
    if (!kind) return cast(c);
    const int known = kind->known.load(std::memory_order_acquire);
    for (int i = 0; i < known; ++i)
        if (kind->query[i] == key)
            return kind->offset[i] == ComponentKind::kNotA ? nullptr
                                                           : reinterpret_cast<char*>(&c) + kind->offset[i];
    return LearnCast(c, kind, key, cast);
}

}  // namespace detail

}  // namespace platform
