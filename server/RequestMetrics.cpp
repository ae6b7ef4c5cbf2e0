/*
 * Counts each answered request in its script's atomics and writes them all out as one page. The
 * map is filled by the constructor and only read afterwards, which is what lets record() and
 * text() run together without a lock. record() puts a time into a single bucket, and text() does
 * the adding up that the format's cumulative buckets need.
 */
#include "RequestMetrics.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kOther = "other";

/// One sample: the metric's name with its labels, and a whole number.
void appendSample(std::string& text, const std::string& nameAndLabels, uint64_t value) {
    text += nameAndLabels;
    text += ' ';
    text += std::to_string(value);
    text += '\n';
}

/// The buckets' bounds as the "le" labels show them. Formatting a number takes longer than
/// anything else on the page, so each is formatted once, not once per script.
const std::array<std::string, RequestMetrics::kBucketSeconds.size()>& bucketBounds() {
    // A function's static is initialised once, even when several threads arrive together. "%g"
    // gives the short form: 0.0025 stays "0.0025" and 1.0 becomes "1".
    static const auto bounds = [] {
        std::array<std::string, RequestMetrics::kBucketSeconds.size()> formatted;
        for (size_t bucket = 0; bucket < formatted.size(); ++bucket) {
            char bound[32];
            std::snprintf(bound, sizeof bound, "%g", RequestMetrics::kBucketSeconds[bucket]);
            formatted[bucket] = bound;
        }
        return formatted;
    }();
    return bounds;
}

std::string scriptLabel(const std::string& script) {
    // The name goes in unescaped, so the scripts given to the constructor must hold no quote,
    // backslash or line break.
    return "{script=\"" + script + "\"}";
}

}  // namespace

RequestMetrics::RequestMetrics(const std::vector<std::string>& scripts) {
    for (const std::string& script : scripts) {
        byScript_[script] = std::make_unique<Counters>();
    }
    byScript_[kOther] = std::make_unique<Counters>();
}

RequestMetrics::Counters& RequestMetrics::countersOf(const std::string& script) {
    const auto found = byScript_.find(script);
    // The constructor adds kOther itself, so the second lookup finds an entry.
    return *(found != byScript_.end() ? found : byScript_.find(kOther))->second;
}

void RequestMetrics::record(const std::string& script, int status, std::chrono::nanoseconds took) {
    Counters& counters = countersOf(script);
    ++counters.requests;
    if (status >= 500) {
        ++counters.failed;
    } else if (status >= 400) {
        ++counters.refused;
    }
    counters.nanoseconds += static_cast<uint64_t>(took.count());
    const double seconds = std::chrono::duration<double>(took).count();
    // The first bound not below the time takes it: 3 ms goes into the 0.005 bucket. A time above 5
    // s enters no bucket and shows only under "+Inf", which text() fills from the request count.
    for (size_t bucket = 0; bucket < kBucketSeconds.size(); ++bucket) {
        if (seconds <= kBucketSeconds[bucket]) {
            ++counters.buckets[bucket];
            break;
        }
    }
}

std::string RequestMetrics::text() const {
    std::string text;
    text.reserve(byScript_.size() * 1024);  // about what each script's lines take
    const struct {
        const char* name;
        const char* help;
        std::atomic<uint64_t> Counters::*counter;
    } kCounters[] = {
        {"vialora_requests_total", "Requests answered, by script.", &Counters::requests},
        {"vialora_request_refusals_total", "Requests answered with a 4xx status, by script.",
         &Counters::refused},
        {"vialora_request_errors_total", "Requests answered with a 5xx status, by script.",
         &Counters::failed},
    };
    // Metrics outside, scripts inside: the format wants all samples of a metric together, after
    // its HELP and TYPE lines.
    for (const auto& counter : kCounters) {
        text += std::string("# HELP ") + counter.name + " " + counter.help + "\n# TYPE " + counter.name +
                " counter\n";
        for (const auto& [script, counters] : byScript_) {
            appendSample(text, counter.name + scriptLabel(script), ((*counters).*counter.counter).load());
        }
    }
    const std::string histogram = "vialora_request_duration_seconds";
    text += "# HELP " + histogram + " Time from a request's head to its answer, by script.\n# TYPE " +
            histogram + " histogram\n";
    for (const auto& [script, counters] : byScript_) {
        // The count is read once: with requests going on meanwhile, no bucket may pass it.
        const uint64_t requests = counters->requests.load();
        uint64_t cumulative = 0;
        for (size_t bucket = 0; bucket < kBucketSeconds.size(); ++bucket) {
            // Buckets holding 2, 0 and 1 are written as 2, 2 and 3.
            cumulative += counters->buckets[bucket].load();
            appendSample(
                text, histogram + "_bucket{script=\"" + script + "\",le=\"" + bucketBounds()[bucket] + "\"}",
                std::min(cumulative, requests));
        }
        appendSample(text, histogram + "_bucket{script=\"" + script + "\",le=\"+Inf\"}", requests);
        char sum[64];
        // Nine decimals keep whole nanoseconds: 850 microseconds are written as 0.000850000.
        std::snprintf(sum, sizeof sum, " %.9f\n", static_cast<double>(counters->nanoseconds.load()) / 1e9);
        text += histogram + "_sum" + scriptLabel(script) + sum;
        appendSample(text, histogram + "_count" + scriptLabel(script), requests);
    }
    return text;
}
