// An input script as the host reads it.
#include "FuzzInput.h"
#include "host/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    (void)parseInputScript(fuzzText(data, size));
    return 0;
}
