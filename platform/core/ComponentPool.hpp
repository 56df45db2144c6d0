// Storage for one world's components: size-classed slabs so that components sit next to each other in
// memory and the per-frame walk over them stays in cache. Each world owns one; a slot goes back to the
// pool it came from, found through the slab it lies in. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class ComponentPool {
public:
    ComponentPool() = default;
    // Frees every slab: each component drawn from this pool must be gone by then.
    ~ComponentPool();
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    void* Allocate(std::size_t size);
    // Returns `p` (`size` bytes, as given to Allocate) to the pool it was drawn from.
    static void Free(void* p, std::size_t size) noexcept;
    // Returns `p` when its size is unknown (a constructor threw during the allocating new).
    void Abandon(void* p) noexcept;

    // Slabs held now; they are reused, never given back before the pool goes.
    std::size_t slabCount() const { return slabs_.size(); }

    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxPooled = 512;
    // Slabs are aligned to their own size, so a slot's slab (and so its pool) is its address rounded down.
    static constexpr std::size_t kSlabBytes = 64 * 1024;

private:
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr std::size_t kClasses = kMaxPooled / kGranule;

    void Release(void* p, std::size_t sizeClass) noexcept;
    char* NewSlab(std::size_t sizeClass);

    FreeNode* free_[kClasses] = {};
    char* cursor_[kClasses] = {};
    char* end_[kClasses] = {};
    std::vector<char*> slabs_;
};

}  // namespace platform
