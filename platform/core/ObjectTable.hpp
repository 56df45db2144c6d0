// The identity table of live objects: slot index -> (generation, Object*). Every Object takes a slot
// when it is constructed and frees it, bumping the generation, when it is really deleted; handles (Ref)
// are a slot index plus the generation they saw, so a handle whose object is gone reads null.
// One table per thread: an object lives and dies on the thread that made it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class Object;

namespace detail {
struct ObjectSlot {
    Object* object;  // null while free
    std::uint32_t generation;
    std::uint32_t nextFree;  // free list link while the slot is free; 0 ends the list
};
// Plain storage with no destructor: the table outlives every object, static ones included.
struct ObjectSlots {
    ObjectSlot* slots = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
    std::uint32_t freeHead = 0;
    std::size_t live = 0;
};
}  // namespace detail

// One table per thread, not one per world: an 8-byte handle has no room to name its world, and a slot
// is only an identity (which object, and is it still there), never state that a world's behaviour
// depends on, so worlds side by side never see each other through it. Per thread, so engines stepped
// on threads of their own (the balance report's runs) never share one.
class ObjectTable {
public:
    // Slot 0 is never handed out, so the all-zero handle is null.
    static std::uint32_t Acquire(Object* object);
    static void Release(std::uint32_t index);

    static std::uint32_t GenerationOf(std::uint32_t index) { return table_.slots[index].generation; }
    // The object in slot `index` when it still carries `generation`; nullptr otherwise.
    static Object* Lookup(std::uint32_t index, std::uint32_t generation) {
        if (index >= table_.size) return nullptr;
        const detail::ObjectSlot& s = table_.slots[index];
        return s.generation == generation ? s.object : nullptr;
    }
    // Objects that hold a slot right now.
    static std::size_t liveCount() { return table_.live; }

private:
    static void Grow();

    static constinit inline thread_local detail::ObjectSlots table_{};
};

}  // namespace platform
