#pragma once

#include <memory>

#include "engine/Node.h"

/// The root of what is shown: the size of the window, its lower-left corner at the origin.
/// Exactly one scene runs at a time (Director::replaceScene).
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();

    Scene();
};

using ScenePtr = std::shared_ptr<Scene>;
