/*
 * Tasks collect in a vector guarded by a mutex; runPending swaps that vector out and calls the
 * tasks with the mutex released, so a task can itself post or clear without deadlocking.
 */
#include "engine/MainThreadQueue.h"

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(tasks_);
    }
    for (auto& task : ready) {
        if (task) {
            task();
        }
    }
    return ready.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}
