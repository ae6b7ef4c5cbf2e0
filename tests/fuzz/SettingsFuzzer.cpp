// A settings file as the game reads it at launch, from a file as it would be.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzInput.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    static const std::string path = "/tmp/vialora-settings-fuzz-" + std::to_string(getpid()) + ".conf";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    Settings settings;
    settings.loadFile(path);
    (void)settings.get("server_url", "");
    return 0;
}
