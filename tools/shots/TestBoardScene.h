#pragma once

#include <memory>

class Scene;

/// A sheet of every potion the board can show, for looking at the art and the power-ups:
/// one column per colour, one row per type (normal, bomb, zap, super), then poison and empty,
/// at the level scene's tile scale on the level's blue. Writes the derived images first, as
/// the splash does, since the power-ups are made from them.
std::shared_ptr<Scene> testBoardScene();
