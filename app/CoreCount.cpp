/*
 * Counts the cores in the affinity mask, else asks the standard library, whose answer may be 0,
 * hence the floor of 1.
 */
#include "app/CoreCount.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace app {

int CoreCount() {
#if defined(__EMSCRIPTEN__)
    return 1;
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

}  // namespace app
