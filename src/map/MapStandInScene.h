#pragma once

#include <memory>

#include "engine/Layer.h"
#include "platform/Geometry.h"

class Scene;

/// Stands in for the level map until the map screen exists: after the title screen it lists
/// the levels the player has opened. The map screen replaces it.
class MapStandInScene : public Layer {
public:
    static std::shared_ptr<Scene> scene();

    void onEnter() override;
    void update(float dt) override;

private:
    void layout(Size window);

    Size lastWindowSize_;
};
