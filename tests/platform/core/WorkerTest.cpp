// The worker behind the save writer and the analytics check: jobs in order, none lost at Drain or at
// the end, and on its own thread exactly where the platform has threads.
#include "platform/core/Worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Log {
    std::mutex mutex;
    std::vector<int> order;
    void Add(int n) {
        std::lock_guard lock(mutex);
        order.push_back(n);
    }
};

TEST(Worker, RunsJobsInOrderAndDrainWaitsForThemAndForTheJobsTheyPost) {
    Log log;
    platform::Worker worker;
    for (int i = 0; i < 50; ++i) worker.Post([&log, i] { log.Add(i); });
    worker.Post([&] { worker.Post([&] { log.Add(50); }); });
    worker.Drain();
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.order.size(), 51u);
    for (int i = 0; i <= 50; ++i) EXPECT_EQ(log.order[static_cast<size_t>(i)], i);
}

TEST(Worker, GoingAwayRunsEveryPostedJob) {
    std::atomic<int> done{0};
    {
        platform::Worker worker;
        for (int i = 0; i < 20; ++i) worker.Post([&] { done.fetch_add(1); });
    }
    EXPECT_EQ(done.load(), 20);
}

TEST(Worker, RunsOnItsOwnThreadExactlyWhereThePlatformHasThreads) {
    platform::Worker worker;
    std::thread::id ranOn;
    worker.Post([&] { ranOn = std::this_thread::get_id(); });
    worker.Drain();
    EXPECT_EQ(ranOn != std::this_thread::get_id(), platform::Worker::Threaded());
}

}  // namespace
