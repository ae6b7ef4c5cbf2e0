// A level file as the game reads it, then its first board and two swaps played out: the reader
// must refuse or take any text, and whatever it takes must settle.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzInput.h"
#include "board/CGrid.h"
#include "board/LevelFileReader.h"
#include "board/LevelResolver.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    const std::string text = fuzzText(data, size);
    GameData.resetLevelRun();
    RandomSource random;
    random.seed(static_cast<uint32_t>(size));
    CGrid grid;
    grid.setRandomSource(&random);
    LevelResolver resolver(grid);
    const LevelFileReader reader([&text](const std::string&) { return std::optional<std::string>(text); });
    int goalKinds = 0;
    if (!reader.load("Levels/7.xml", grid, goalKinds)) {
        return 0;
    }
    resolver.start();
    resolver.playSwap({4, 5}, {5, 5});
    resolver.playSwap({5, 4}, {5, 5});
    return 0;
}
