#pragma once

/// Fills the scene table with the game's scenes (map, level), so that each scene can open the
/// next without knowing it.
void registerGameScenes();
