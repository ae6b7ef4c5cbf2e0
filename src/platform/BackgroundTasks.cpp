/*
 * Keeps a count of unfinished tasks, raised by run, lowered by each detached thread as it ends,
 * and awaited by waitUntilIdle.
 */
#include "platform/BackgroundTasks.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/Log.h"

namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

std::condition_variable& idle() {
    static std::condition_variable c;
    return c;
}

int running = 0;  // guarded by mutex()

}  // namespace

namespace BackgroundTasks {

void run(std::function<void()> task) {
    {
        // Counting before the thread starts keeps waitUntilIdle from seeing zero while a task has
        // yet to begin.
        std::lock_guard<std::mutex> lock(mutex());
        ++running;
    }
    std::thread([task = std::move(task)] {
        // An exception leaving the thread would end the process, so it stops here and the count
        // still falls.
        try {
            task();
        } catch (const std::exception& error) {
            Log::print("A background task failed: %s", error.what());
        } catch (...) {
            Log::print("A background task failed");
        }
        std::lock_guard<std::mutex> lock(mutex());
        --running;
        idle().notify_all();
    }).detach();
}

bool waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex());
    return idle().wait_for(lock, timeout, [] { return running == 0; });
}

}  // namespace BackgroundTasks
