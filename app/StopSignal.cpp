#include "app/StopSignal.hpp"

#include <atomic>
#include <csignal>

namespace app {

namespace {

// Lock-free, so the handler may set it and the report's worker threads may read it.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void RequestStop(int sig) {
    stopSignal = sig;
    std::signal(sig, SIG_DFL);
}

}  // namespace

void CatchStopSignals() {
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
}

int StopSignal() {
    return stopSignal;
}

}  // namespace app
