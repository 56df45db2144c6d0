// The web build's worker: no threads there, so a job runs inside Post, on the caller's thread.
#include "platform/core/Worker.hpp"

namespace platform {

struct Worker::State {};

Worker::Worker() = default;

Worker::~Worker() = default;

void Worker::Post(std::function<void()> job) {
    job();
}

void Worker::Drain() {}

bool Worker::Threaded() {
    return false;
}

}  // namespace platform
