#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// Requests, refusals, failures and answer times per script, for /metrics in the Prometheus
/// text format. The scripts are fixed at construction (anything else counts as "other"), so the
/// output stays small whatever paths clients ask for. Safe from any thread; nothing locks.
///
///     RequestMetrics metrics({"insert-event.php", "status-page"});
///     metrics.record("insert-event.php", 200, std::chrono::microseconds(850));
///     std::string page = metrics.text();
class RequestMetrics {
public:
    /// The upper bounds of the answer-time histogram's buckets, in seconds (then +Inf).
    static constexpr std::array<double, 12> kBucketSeconds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                              0.05,   0.1,   0.25,   0.5,   1.0,  5.0};

    explicit RequestMetrics(const std::vector<std::string>& scripts);

    void record(const std::string& script, int status, std::chrono::nanoseconds took);

    /// The figures in the Prometheus text exposition format.
    std::string text() const;

private:
    struct Counters {
        std::atomic<uint64_t> requests{0};
        std::atomic<uint64_t> refused{0};  // 4xx
        std::atomic<uint64_t> failed{0};   // 5xx
        std::atomic<uint64_t> nanoseconds{0};
        std::array<std::atomic<uint64_t>, kBucketSeconds.size()> buckets{};  // not cumulative
    };

    Counters& countersOf(const std::string& script);

    std::map<std::string, std::unique_ptr<Counters>> byScript_;  // filled once, never changed
};
