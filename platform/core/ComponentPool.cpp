#include "platform/core/ComponentPool.hpp"

#include <cstdlib>
#include <new>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 512;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

// Slabs are kept for the life of the process: components come and go with every level load, and
// reusing their slots keeps the walk dense.
struct Pool {
    FreeNode* free[kClasses] = {};
    char* cursor[kClasses] = {};
    char* end[kClasses] = {};
    std::vector<void*> slabs;

    ~Pool() {
        for (void* s : slabs) std::free(s);
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AllocateComponent(std::size_t size) {
    if (size > kMaxPooled) {
        void* p = std::malloc(size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    if (FreeNode* n = pool.free[c]) {
        pool.free[c] = n->next;
        return n;
    }
    const std::size_t slot = (c + 1) * kGranule;
    if (pool.cursor[c] == nullptr || pool.cursor[c] + slot > pool.end[c]) {
        char* slab = static_cast<char*>(std::malloc(kSlabBytes));
        if (!slab) throw std::bad_alloc();
        pool.slabs.push_back(slab);
        pool.cursor[c] = slab;
        pool.end[c] = slab + kSlabBytes;
    }
    void* p = pool.cursor[c];
    pool.cursor[c] += slot;
    return p;
}

void FreeComponent(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kMaxPooled) {
        std::free(p);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    auto* n = static_cast<FreeNode*>(p);
    n->next = pool.free[c];
    pool.free[c] = n;
}

}  // namespace platform
