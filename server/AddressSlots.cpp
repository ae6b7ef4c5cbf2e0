/*
 * Counts the connections of each address under one mutex, dropping an address at zero so the map
 * lists only current holders.
 */
#include "AddressSlots.h"

bool AddressSlots::take(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t& held = held_[address];
    if (perAddress_ != 0 && held >= perAddress_) {
        return false;
    }
    ++held;
    return true;
}

void AddressSlots::release(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Needs an earlier successful take: from zero the unsigned count would wrap.
    if (--held_[address] == 0) {
        held_.erase(address);
    }
}
