// The game server's answer as the game reads it: whether a message was taken.
#include "FuzzInput.h"
#include "online/ServerRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    const ServerAnswer answer{true, 200, fuzzText(data, size)};
    (void)answer.accepted();
    return 0;
}
