#pragma once

#include <memory>

#include "engine/Layer.h"
#include "platform/Geometry.h"

class Scene;

/// The first scene until the title screen exists: the game's blue, its name, and a line saying
/// that the screens are on their way. Lays itself out again when the window turns.
class PlaceholderScene : public Layer {
public:
    static std::shared_ptr<Scene> scene();

    void onEnter() override;
    void update(float dt) override;

private:
    void layout(Size window);

    Size lastWindowSize_;
};
