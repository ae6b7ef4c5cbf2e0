/*
 * Keeps a queue of times per key, oldest first, so expired ones leave from the front and the
 * queue's length tells whether the limit is met.
 */
#include "RateLimits.h"

bool RateLimits::reached(const std::string& key, size_t most) {
    const int64_t now = now_();
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = times_.find(key);
    if (found == times_.end()) {
        return false;
    }
    std::deque<int64_t>& times = found->second;
    // A time exactly 3600 seconds old is out: one counted at 100 is dropped at 3700.
    while (!times.empty() && times.front() <= now - kWindowSeconds) {
        times.pop_front();
    }
    return times.size() >= most;
}

void RateLimits::count(const std::string& key, size_t most) {
    const int64_t now = now_();
    std::lock_guard<std::mutex> lock(mutex_);
    forgetQuietKeys(now);
    std::deque<int64_t>& times = times_[key];
    times.push_back(now);
    while (times.size() > most) {
        times.pop_front();
    }
}

void RateLimits::forgetQuietKeys(int64_t now) {
    if (now - lastSweep_ < kWindowSeconds) {
        return;
    }
    lastSweep_ = now;
    for (auto entry = times_.begin(); entry != times_.end();) {
        // erase() gives the next entry, so the loop never steps from an erased one.
        entry = !entry->second.empty() && entry->second.back() > now - kWindowSeconds ? std::next(entry)
                                                                                      : times_.erase(entry);
    }
}
