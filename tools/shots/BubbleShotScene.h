#pragma once

#include <memory>
#include <vector>

class Scene;

/// One bubble popup to look at: its kind and the level it floats over.
struct BubbleShot {
    const char* name;
    int kind;
    int level;
    /// Goal counts by goal index; the goals bubble shows those above 0.
    std::vector<int> goals;
    bool timed = false;
    int failedInARow = 0;
    /// Frames before the shot: the bubble has grown and still wobbles.
    int frames = 60;
};

/// Every kind of bubble, and the variants whose texts or pictures differ.
const std::vector<BubbleShot>& bubbleShots();

/// A bubble of that kind over a stand-in board (a dark square of the level's size) in a
/// stand-in level scene that answers what the bubble asks of it.
std::shared_ptr<Scene> bubbleShotScene(const BubbleShot& shot);
