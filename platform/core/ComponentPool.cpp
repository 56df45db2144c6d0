/*
 * Hands out component memory by size class: Allocate first reuses a freed slot, then advances a
 * cursor through the class's current slab, and opens a new slab when that one is full. Sizes above
 * kMaxPooled bypass the slabs and use malloc. Free is static and finds the owning pool through the
 * header at the front of the slot's slab, which works only while slabs keep their alignment.
 */
#include "platform/core/ComponentPool.hpp"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {

// The front of every slab; one cache line, so slots start on a line boundary.
struct SlabHeader {
    ComponentPool* pool;
    std::size_t sizeClass;
};
constexpr std::size_t kHeaderBytes = 64;
static_assert(sizeof(SlabHeader) <= kHeaderBytes);

std::size_t ClassOf(std::size_t size) {
    // Rounds up to whole granules, counted from zero: 40 bytes gives 55 / 16 - 1 = 2, the class of
    // 48-byte slots. The size must be at least 1, or the subtraction wraps around.
    return (size + ComponentPool::kGranule - 1) / ComponentPool::kGranule - 1;
}

char* SlabOf(void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{ComponentPool::kSlabBytes - 1};
    return reinterpret_cast<char*>(at);
}

SlabHeader& HeaderOf(char* slab) {
    return *std::launder(reinterpret_cast<SlabHeader*>(slab));
}

}  // namespace

ComponentPool::~ComponentPool() {
    for (char* s : slabs_) std::free(s);
}

char* ComponentPool::NewSlab(std::size_t sizeClass) {
    auto* slab = static_cast<char*>(std::aligned_alloc(kSlabBytes, kSlabBytes));
    if (!slab) throw std::bad_alloc();
    slabs_.push_back(slab);
    new (slab) SlabHeader{this, sizeClass};
    return slab;
}

void* ComponentPool::Allocate(std::size_t size) {
    if (size > kMaxPooled) {
        void* p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    const std::size_t c = ClassOf(size);
    if (FreeNode* n = free_[c]) {
        free_[c] = n->next;
        return n;
    }
    const std::size_t slot = (c + 1) * kGranule;
    // A 512-byte slot fits 127 times after the header; the 448 bytes left over stay unused.
    if (cursor_[c] == nullptr || cursor_[c] + slot > end_[c]) {
        char* slab = NewSlab(c);
        cursor_[c] = slab + kHeaderBytes;
        end_[c] = slab + kSlabBytes;
    }
    void* p = cursor_[c];
    cursor_[c] += slot;
    return p;
}

void ComponentPool::Release(void* p, std::size_t sizeClass) noexcept {
    auto* n = static_cast<FreeNode*>(p);
    n->next = free_[sizeClass];
    free_[sizeClass] = n;
}

void ComponentPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kMaxPooled) {
        std::free(p);
        return;
    }
    SlabHeader& h = HeaderOf(SlabOf(p));
    assert(h.sizeClass == ClassOf(size) && "a component went back with a size it was not drawn with");
    h.pool->Release(p, h.sizeClass);
}

void ComponentPool::Abandon(void* p) noexcept {
    if (!p) return;
    char* slab = SlabOf(p);
    // A malloc block can round down to an address that is no slab, so the header is read only
    // after a match.
    for (char* s : slabs_)
        if (s == slab) {
            Release(p, HeaderOf(slab).sizeClass);
            return;
        }
    std::free(p);
}

}  // namespace platform
