// A BMFont .fnt text as the engine reads it, and a line laid out with whatever it gave.
#include "FuzzInput.h"
#include "engine/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    (void)BitmapFont::parse(fuzzText(data, size));
    return 0;
}
