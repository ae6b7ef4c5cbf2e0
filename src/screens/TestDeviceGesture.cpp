/*
 * Counts quick taps in a row and reports when the run is long enough.
 */
#include "screens/TestDeviceGesture.h"

#include "platform/Log.h"

bool TestDeviceGesture::tap(double nowSeconds) {
    // The very first tap is compared with itself, so it counts as 1.
    if (!tapped_) {
        tapped_ = true;
        previousTap_ = nowSeconds;
    }
    const auto elapsed = static_cast<long long>((nowSeconds - previousTap_) * 1000.0);
    Log::print("elapsed: %lld", elapsed);
    count_ = elapsed < 1500 ? count_ + 1 : 0;
    Log::print("count: %d", count_);
    previousTap_ = nowSeconds;
    if (count_ > 5) {
        count_ = 0;
        return true;
    }
    return false;
}
