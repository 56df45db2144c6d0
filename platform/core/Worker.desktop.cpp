// The desktop's worker: one thread and a queue of jobs.
#include "platform/core/Worker.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

struct Worker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    // True while a job runs outside the lock. The queue is already empty during the last job, so
    // without this flag Drain would return early.
    bool running = false;
    bool stop = false;
    std::thread thread;

    // Takes jobs until stopped with none left, so a stop never drops one.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !jobs.empty() || stop; });
            if (jobs.empty()) break;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            // Unlocked while the job runs, so the job itself and other threads can Post.
            lock.unlock();
            job();
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

Worker::Worker() : state_(std::make_unique<State>()) {}

Worker::~Worker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_one();
    // There is no thread if nothing was posted. The join must come before state_ is freed, because
    // the thread works on that State.
    if (state_->thread.joinable()) state_->thread.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(job));
        // Started under the lock, so two first posts at once can't both create a thread.
        if (!state_->thread.joinable()) state_->thread = std::thread([s = state_.get()] { s->Run(); });
    }
    state_->wake.notify_one();
}

// Must not be called from a job: running stays true for that job, so the wait would not end.
void Worker::Drain() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->jobs.empty() && !state_->running; });
}

bool Worker::Threaded() {
    return true;
}

}  // namespace platform
