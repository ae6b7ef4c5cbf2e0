// vialora: the desktop program. Opens the game's window (or runs headless) and plays.
#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "host/CommandLine.h"
#include "host/DesktopHost.h"
#include "host/GameScenes.h"

// Read by LeakSanitizer in sanitizer builds, ignored otherwise. The system's message-bus library,
// which SDL's window driver uses, keeps a few global buffers until the process ends and offers
// no call that frees them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// Read by ThreadSanitizer in its builds. The software display driver (what a virtual display
// gives) runs its own drawing threads and orders them with atomics the sanitizer cannot see.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}

// Memory the game frees goes back where the next screen can use it, or to the system:
// - Every thread allocates from one heap. By default the C library gives each thread that
//   allocates (the launch's image worker, the save's tasks, the display driver's threads) a heap
//   of its own, and what the worker freed when its images were done stayed in the process's
//   memory: about 4 MiB of the map's peak.
// - Blocks of half a MiB and more (decoded images, texture pixels) always get pages of their own,
//   which are returned when freed. By default the library raises that limit to the largest block
//   freed so far, so after the first large image every decoded page stayed in the heap once freed:
//   about 1.4 MiB of the map's peak.
namespace {

constexpr int kOwnPagesFromBytes = 512 * 1024;

void tuneTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    tuneTheHeap();
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vialora: %s (vialora --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::printf("%s", commandLineUsage().c_str());
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("vialora %s\n", VIALORA_VERSION);
        return 0;
    }
    DesktopHost host(parsed.options, firstSceneFor(parsed.options));
    return host.run();
}
