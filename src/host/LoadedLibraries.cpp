#include "host/LoadedLibraries.h"

// A page has no shared libraries: nothing to keep.
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

int collectLibraryName(dl_phdr_info* info, size_t, void* names) {
    // The program itself and the kernel's virtual library have no file name to open.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
    }
    return 0;
}

}  // namespace

void keepLoadedLibrariesUntilExit() {
    std::vector<std::string> names;
    dl_iterate_phdr(collectLibraryName, &names);
    for (const std::string& name : names) {
        // With RTLD_NOLOAD nothing new is loaded: the library already in memory is only marked
        // never to be unloaded. The handle is left open on purpose.
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#else
void keepLoadedLibrariesUntilExit() {}
#endif
