#include "platform/core/ComponentKind.hpp"

#include <mutex>

namespace platform::detail {

void* LearnCast(Component& c, ComponentKind* kind, const void* key, DynamicCast cast) {
    void* answer = cast(c);
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    const int known = kind->known.load(std::memory_order_relaxed);
    for (int i = 0; i < known; ++i)
        if (kind->query[i] == key) return answer;
    // A concrete type asked about more types than it has room for keeps asking the slow way.
    if (known == ComponentKind::kAnswers) return answer;
    kind->query[known] = key;
    kind->offset[known] =
        answer ? static_cast<char*>(answer) - reinterpret_cast<char*>(&c) : ComponentKind::kNotA;
    kind->known.store(known + 1, std::memory_order_release);
    return answer;
}

}  // namespace platform::detail
