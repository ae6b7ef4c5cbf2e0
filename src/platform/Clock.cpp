/*
 * Supplies the system clock: whole Unix seconds from system_clock, and fractional seconds from
 * steady_clock, which does not jump when the wall clock is set.
 */
#include "platform/Clock.h"

#include <chrono>

namespace {

class SystemClock : public Clock {
public:
    int64_t unixSeconds() const override {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }

    double monotonicSeconds() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

const Clock& Clock::system() {
    static const SystemClock clock;
    return clock;
}
