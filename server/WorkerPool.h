#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// The server's workers, which answer requests: a worker is started when a request arrives and
/// none is idle, up to the most given, so a quiet server holds a few threads and a busy one as
/// many as it answers requests at once. Requests beyond the most wait for a worker.
class WorkerPool : public httplib::TaskQueue {
public:
    explicit WorkerPool(size_t most) : most_(most) {}
    ~WorkerPool() override { shutdown(); }

    void enqueue(std::function<void()> job) override;
    /// Finishes the jobs already queued and joins the workers.
    void shutdown() override;

private:
    void work();

    const size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    size_t idle_ = 0;
    bool stopping_ = false;
};
