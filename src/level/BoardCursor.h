#pragma once

#include <memory>

class Node;

/// The keyboard's cursor on a level board: a ring around one cell in the colours of the board's
/// frame, a light line over a dark shadow, breathing softly so that it is found at a glance. Its
/// position is the centre of the cell it marks (its anchor is its centre).
///
///     auto cursor = makeBoardCursor(tileSize, GameData.layoutScale);
///     cursor->setPosition(grid.cellToLocation(cell));
///     boardLayer->addChild(cursor, LevelZ::kCursor, LevelTag::kCursor);
std::shared_ptr<Node> makeBoardCursor(int cellSize, float layoutScale);
