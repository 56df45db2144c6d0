#include "platform/core/ObjectTable.hpp"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>

namespace platform {

namespace {

std::mutex& LeaseLock() {
    static std::mutex lock;
    return lock;
}

// The thread's table for objects made outside every world's scope, leased on first use and given
// back when the thread ends (or, with objects still alive then, once the last of them goes).
ObjectTable& ThreadTable() {
    thread_local ObjectTable::Lease lease;
    return lease.table();
}

[[noreturn]] void Exhausted(const char* what) {
    std::fprintf(stderr, "object table: %s\n", what);
    std::abort();
}

}  // namespace

ObjectTable::Lease::Lease() : table_(nullptr) {
    std::lock_guard<std::mutex> hold(LeaseLock());
    for (std::uint32_t n = 1; n < kCount; ++n) {
        ObjectTable& t = detail::gObjectTables[n];
        if (t.state_.load(std::memory_order_relaxed) != kFree) continue;
        t.state_.store(kLeased, std::memory_order_relaxed);
        t.number_ = n;
        table_ = &t;
        return;
    }
    Exhausted("more worlds and threads hold objects at once than there are tables");
}

ObjectTable::Lease::~Lease() {
    table_->EndLease();
}

void ObjectTable::EndLease() {
    std::lock_guard<std::mutex> hold(LeaseLock());
    state_.store(live_ == 0 ? kFree : kOrphaned, std::memory_order_relaxed);
}

void ObjectTable::Reclaim() {
    std::lock_guard<std::mutex> hold(LeaseLock());
    if (live_ == 0) state_.store(kFree, std::memory_order_relaxed);
}

void ObjectTable::Grow() {
    const std::uint32_t capacity = capacity_ == 0 ? 1024 : capacity_ * 2;
    if (capacity - 1 > kSlotMask) Exhausted("one table holds more objects than its ids can name");
    void* grown = std::realloc(slots_, sizeof(detail::ObjectSlot) * capacity);
    if (!grown) throw std::bad_alloc();
    slots_ = static_cast<detail::ObjectSlot*>(grown);
    capacity_ = capacity;
}

std::uint32_t ObjectTable::Acquire(Object* object) {
    std::uint32_t index = freeHead_;
    if (index != 0) {
        freeHead_ = slots_[index].nextFree;
    } else {
        if (size_ == 0) {
            Grow();
            slots_[size_++] = {nullptr, 0, 0};  // the null slot
        }
        if (size_ == capacity_) Grow();
        index = size_++;
        slots_[index].generation = 1;
    }
    slots_[index].object = object;
    slots_[index].nextFree = 0;
    ++live_;
    return number_ << kSlotBits | index;
}

std::uint32_t ObjectTable::AcquireInScope(Object* object) {
    return (scope_ ? *scope_ : ThreadTable()).Acquire(object);
}

void ObjectTable::Release(std::uint32_t id) {
    ObjectTable& t = Of(id);
    detail::ObjectSlot& s = t.slots_[id & kSlotMask];
    s.object = nullptr;
    // A slot whose generation would wrap is retired instead of reused, so a stale handle can never
    // come to name a newer object.
    if (s.generation != std::numeric_limits<std::uint32_t>::max()) {
        ++s.generation;
        s.nextFree = t.freeHead_;
        t.freeHead_ = id & kSlotMask;
    }
    // Last, so a table handed on is never written to again.
    if (--t.live_ == 0 && t.state_.load(std::memory_order_relaxed) == kOrphaned) t.Reclaim();
}

}  // namespace platform
