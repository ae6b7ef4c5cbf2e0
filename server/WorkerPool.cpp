/*
 * One mutex guards the queue, the idle count and the stop flag, while the jobs themselves run
 * outside it, started in queue order.
 */
#include "WorkerPool.h"

void WorkerPool::enqueue(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    // A woken worker counts as idle until it holds the lock, so 1 idle worker and 2 queued jobs
    // start another.
    if (idle_ < jobs_.size() && workers_.size() < most_) {
        workers_.emplace_back([this] { work(); });
    } else {
        wake_.notify_one();
    }
}

void WorkerPool::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Taken out so the joins run without the lock, which workers need to finish; a second call
        // finds none.
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void WorkerPool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) {
            return;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}
