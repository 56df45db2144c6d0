#include "app/StopSignal.hpp"

#include <csignal>

namespace app {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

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
