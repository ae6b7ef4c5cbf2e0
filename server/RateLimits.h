#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

/// How often something happened per key (an address, a device, a player) within the last hour,
/// in this process's memory: each server process counts on its own, and a restart forgets.
/// Safe from any thread.
///
///     if (limits.reached("guess-address:" + address, 20)) return answerWith(kTooManyTries);
///     limits.count("guess-address:" + address, 20);
class RateLimits {
public:
    static constexpr int64_t kWindowSeconds = 3600;

    explicit RateLimits(std::function<int64_t()> now) : now_(std::move(now)) {}

    /// True when the key was counted `most` times within the window.
    bool reached(const std::string& key, size_t most);
    /// Counts the key now; only the last `most` times are kept, all reached() needs.
    void count(const std::string& key, size_t most);

private:
    /// Drops the keys not counted within the window, now and then, so memory follows the keys
    /// of the last hour only.
    void forgetQuietKeys(int64_t now);

    std::function<int64_t()> now_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<int64_t>> times_;
    int64_t lastSweep_ = 0;
};
