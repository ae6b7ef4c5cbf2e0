#pragma once

#include <functional>
#include <mutex>
#include <vector>

/// Work that other threads hand to the main thread (HTTP answers, online results). Any thread may
/// post; the director runs what has arrived at the start of each frame, in the order posted. Work
/// posted while the queue is being run waits for the next frame.
class MainThreadQueue {
public:
    void post(std::function<void()> task);
    /// Runs the tasks posted so far; answers how many ran. Main thread only.
    size_t runPending();
    void clear();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};
