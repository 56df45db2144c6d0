// Runs jobs away from the frame where the platform has threads: one thread per Worker, started by the
// first job, runs the jobs in the order posted. The web build has no threads (std::thread throws
// there), so each job runs at once on the caller's thread, before Post returns. Any thread may call.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class Worker {
public:
    Worker();
    // Runs every job posted so far, then stops.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> job);
    // Returns once every job posted so far has finished.
    void Drain();

    // Whether jobs run on a thread of their own; false where they run inside Post.
    static bool Threaded();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
