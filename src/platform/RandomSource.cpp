/*
 * Seeds the generator with one 32-bit draw from std::random_device.
 */
#include "platform/RandomSource.h"

RandomSource::RandomSource() {
    seedFromSystem();
}

void RandomSource::seedFromSystem() {
    std::random_device device;
    engine_.seed(device());
}
