#pragma once

#include <functional>

class Layer;
class Node;

/// Opens the start popup of GameData.currentLevel over the map: the popup is added to `parent`
/// (the running scene), calls the map back through `owner`, and calls `onClose` when it is
/// dismissed without starting the level. Answers false (logged) when no popup could be opened;
/// the map then takes its touches back.
bool openLevelStartPopup(Node& parent, Layer& owner, std::function<void()> onClose);
