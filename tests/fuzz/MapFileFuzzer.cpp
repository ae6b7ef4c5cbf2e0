// "map.xml" as the map reads it: a broken file must give no map or a map of what could be read.
#include <string>

#include "FuzzInput.h"
#include "map/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    const std::string text = fuzzText(data, size);
    if (const auto map = MapFile::parse(text)) {
        for (const MapElement& element : map->elements) {
            (void)colorWithHexString(element.color);
        }
    }
    return 0;
}
