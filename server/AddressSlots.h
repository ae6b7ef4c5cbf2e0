#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

/// The connections each client address holds, under a cap. Safe from any thread.
class AddressSlots {
public:
    /// `perAddress` 0: no cap.
    explicit AddressSlots(size_t perAddress) : perAddress_(perAddress) {}

    /// False when the address holds its cap already.
    bool take(const std::string& address);
    void release(const std::string& address);

private:
    const size_t perAddress_;
    std::mutex mutex_;
    std::map<std::string, size_t> held_;  // guarded by mutex_
};
