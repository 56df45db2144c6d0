// Storage for components: size-classed slabs so that components sit next to each other in memory
// and the per-frame walk over them stays in cache. Main thread only.
#pragma once

#include <cstddef>

namespace platform {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* p, std::size_t size) noexcept;

}  // namespace platform
