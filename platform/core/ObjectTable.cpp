#include "platform/core/ObjectTable.hpp"

#include <cstdlib>
#include <limits>
#include <new>

namespace platform {

namespace {
// Gives a thread's table back when the thread ends with no object left in it. The table itself has
// no destructor, so it costs nothing to reach; one with objects still alive (static ones of the main
// thread) is kept for them.
struct TableReaper {
    detail::ObjectSlots* table;
    ~TableReaper() {
        if (table->live != 0) return;
        std::free(table->slots);
        *table = {};
    }
};
}  // namespace

void ObjectTable::Grow() {
    thread_local TableReaper reaper{&table_};
    (void)reaper;
    const std::uint32_t capacity = table_.capacity == 0 ? 1024 : table_.capacity * 2;
    void* grown = std::realloc(table_.slots, sizeof(detail::ObjectSlot) * capacity);
    if (!grown) throw std::bad_alloc();
    table_.slots = static_cast<detail::ObjectSlot*>(grown);
    table_.capacity = capacity;
}

std::uint32_t ObjectTable::Acquire(Object* object) {
    std::uint32_t index = table_.freeHead;
    if (index != 0) {
        table_.freeHead = table_.slots[index].nextFree;
    } else {
        if (table_.size == 0) {
            Grow();
            table_.slots[table_.size++] = {nullptr, 0, 0};  // the null slot
        }
        if (table_.size == table_.capacity) Grow();
        index = table_.size++;
        table_.slots[index].generation = 1;
    }
    table_.slots[index].object = object;
    table_.slots[index].nextFree = 0;
    ++table_.live;
    return index;
}

void ObjectTable::Release(std::uint32_t index) {
    detail::ObjectSlot& s = table_.slots[index];
    s.object = nullptr;
    --table_.live;
    // A slot whose generation would wrap is retired instead of reused, so a stale handle can never
    // come to name a newer object.
    if (s.generation == std::numeric_limits<std::uint32_t>::max()) return;
    ++s.generation;
    s.nextFree = table_.freeHead;
    table_.freeHead = index;
}

}  // namespace platform
