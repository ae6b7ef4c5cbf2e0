#include "engine/net/HttpTimeLimit.h"

#include <cmath>

#include "platform/Log.h"

namespace {

constexpr double kShortestTimeLimitSeconds = 0.001;
constexpr double kLongestTimeLimitSeconds = 60.0;

}  // namespace

// A transfer takes 0 ms for "no limit" and refuses a negative one, and a NaN or huge value does
// not convert to a long at all.
long httpTimeLimitMilliseconds(double seconds) {
    double kept = seconds;
    if (!(seconds >= kShortestTimeLimitSeconds)) {
        kept = kShortestTimeLimitSeconds;
    } else if (seconds > kLongestTimeLimitSeconds) {
        kept = kLongestTimeLimitSeconds;
    }
    if (kept != seconds) {
        Log::print("HttpClient: a time limit of %g s is out of range; using %g s", seconds, kept);
    }
    return std::lround(kept * 1000.0);
}
