#pragma once

/// Which ten levels a level belongs to, for its music and the colour of its mosaic: levels 1 to
/// 10 are decade 0, 11 to 20 decade 1, and so on; bonus level 1000 + k belongs with regular
/// levels 10 k + 1 to 10 k + 10.
int levelDecade(int level);

/// The looped track of a level: "Sneaky Adventure" for levels 1 to 10, "Hidden Agenda" for 11
/// to 20, "One Sly Move" for 21 to 30, then again; each bonus level the next one of its decade.
const char* levelMusicTrack(int level);
