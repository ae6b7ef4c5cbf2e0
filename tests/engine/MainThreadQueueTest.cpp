/*
 * Four threads post 500 numbered tasks each to the director while the main thread keeps stepping
 * frames, which is what runs them. Order is checked within each thread only, since the threads may
 * interleave in any way.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/EngineTestDriver.h"

namespace {

TEST(MainThreadQueueTest, WorkPostedFromManyThreadsRunsOnTheMainThreadInPostingOrder) {
    EngineTestDriver driver;
    constexpr int kThreads = 4;
    constexpr int kTasksEach = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Tasks append here without a lock, which is sound only if they run on one thread, as
    // allOnMain checks.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> finishedThreads{0};
    bool allOnMain = true;

    std::vector<std::thread> workers;
    for (int worker = 0; worker < kThreads; ++worker) {
        workers.emplace_back([&, worker] {
            for (int task = 0; task < kTasksEach; ++task) {
                Director::instance().postToMainThread([&, worker, task] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[static_cast<size_t>(worker)].push_back(task);
                });
            }
            finishedThreads.fetch_add(1);
        });
    }
    while (finishedThreads.load() < kThreads) {
        driver.stepFrames(1);
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // A thread may post its last task after the loop's final frame has emptied the queue and still
    // be counted as finished, so one more frame picks up what is left.
    driver.stepFrames(1);

    EXPECT_TRUE(allOnMain);
    for (const auto& tasks : seen) {
        ASSERT_EQ(tasks.size(), static_cast<size_t>(kTasksEach));
        for (int task = 0; task < kTasksEach; ++task) {
            EXPECT_EQ(tasks[static_cast<size_t>(task)], task);
        }
    }
    EXPECT_EQ(Director::instance().getMainThreadQueue().pendingCount(), 0u);
}

}  // namespace
