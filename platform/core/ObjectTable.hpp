// The identity tables of live objects: slot -> (generation, Object*). Each world leases a table of its
// own, and each thread one for objects made outside any world (tests, tools). An object's id names its
// table in the top bits and its slot in the rest, so a handle (Ref: id plus the generation it saw)
// resolves from any thread with no "current world" to ask, and reads null once its object is deleted.
// A table is touched only by the thread running its world (one at a time); leases are locked.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/core/SlotId.hpp"

namespace platform {

class Object;
// What a handle to an object holds: the object's id (table and slot) and the slot's generation.
using ObjectId = SlotId<Object>;

namespace detail {
struct ObjectSlot {
    Object* object;  // null while free
    std::uint32_t generation;
    std::uint32_t nextFree;  // free list link while the slot is free; 0 ends the list
};
}  // namespace detail

// A cache line each, so worlds stepped on threads side by side never write into one line.
class alignas(64) ObjectTable {
public:
    static constexpr std::uint32_t kSlotBits = 24;
    static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
    // Table 0 is never leased and stays empty, so the all-zero (null) handle reads it without a race.
    static constexpr std::uint32_t kCount = 1u << (32 - kSlotBits);

    constexpr ObjectTable() = default;
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // One owner's table while the lease lives. Once it has ended and the table's last object is gone,
    // the table goes to a later owner with its generations kept, so an old handle never names a newer
    // owner's object.
    class Lease {
    public:
        Lease();
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ObjectTable& table() const { return *table_; }

    private:
        ObjectTable* table_;
    };

    // Objects made on this thread while the scope lives take their slot in `table` (the world a
    // Stepping guard or an AddComponent names); outside every scope, in the thread's own table.
    class Scope {
    public:
        explicit Scope(ObjectTable& table) : previous_(scope_) { scope_ = &table; }
        ~Scope() { scope_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ObjectTable* previous_;
    };

    // A slot for `object` in this table, or in the scope's; returns its id, never 0.
    std::uint32_t Acquire(Object* object);
    static std::uint32_t AcquireInScope(Object* object);
    static void Release(std::uint32_t id);

    // The handle id of the live object whose id is `id`.
    static ObjectId IdOf(std::uint32_t id) { return {id, Of(id).slots_[id & kSlotMask].generation}; }
    // The object `id` names when its slot still carries the id's generation; nullptr otherwise.
    static Object* Lookup(ObjectId id) {
        const ObjectTable& t = Of(id.index);
        const std::uint32_t i = id.index & kSlotMask;
        if (i >= t.size_) return nullptr;
        const detail::ObjectSlot& s = t.slots_[i];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Objects that hold a slot in this table right now.
    std::size_t liveCount() const { return live_; }

private:
    enum State : std::uint8_t { kFree, kLeased, kOrphaned };

    static ObjectTable& Of(std::uint32_t id);
    void Grow();
    void EndLease();
    void Reclaim();

    detail::ObjectSlot* slots_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t freeHead_ = 0;
    std::uint32_t number_ = 0;  // its place among the tables: the top bits of its ids
    std::size_t live_ = 0;
    // Read without the lease lock by the thread that frees an orphaned table's last object.
    std::atomic<State> state_{kFree};

    static constinit inline thread_local ObjectTable* scope_ = nullptr;
};

namespace detail {
// Plain storage with no destructor: the tables outlive every object, static ones included.
inline constinit ObjectTable gObjectTables[ObjectTable::kCount];
}  // namespace detail

inline ObjectTable& ObjectTable::Of(std::uint32_t id) {
    return detail::gObjectTables[id >> kSlotBits];
}

}  // namespace platform
