#include "level/LevelDecade.h"

#include "map/LevelNumbers.h"

namespace {

using LevelNumbers::kFirstBonusLevel;

const char* const kTracks[] = {"Audio/One Sly Move.mp3", "Audio/Sneaky Adventure.mp3",
                               "Audio/Hidden Agenda.mp3"};

}  // namespace

int levelDecade(int level) {
    // A bonus level counts as the last level of the decade after its own.
    const int n = level >= kFirstBonusLevel ? (level - (kFirstBonusLevel - 1)) * 10 : level;
    return (n % 10 == 0 ? n - 1 : n) / 10;
}

const char* levelMusicTrack(int level) {
    return kTracks[(levelDecade(level) + 1) % 3];
}
