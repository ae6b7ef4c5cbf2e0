#pragma once

#include "app/AppDelegate.h"
#include "host/CommandLine.h"

/// Fills the scene table with the game's scenes (map, level), so that each scene can open the
/// next without knowing it.
void registerGameScenes();

/// The scene the game opens with: the splash, which goes on to the level asked for (--level).
AppDelegate::SceneFactory firstSceneFor(const HostOptions& options);
