#pragma once

#include <memory>

#include "engine/Layer.h"
#include "platform/Geometry.h"

class Scene;

/// Stands in for the level map until the map screen exists: after the title screen it lists
/// the levels the player has opened as buttons. A tap opens the level while the player holds a
/// token, and says "Out of Tokens!" otherwise. The map screen replaces it.
class MapStandInScene : public Layer {
public:
    static std::shared_ptr<Scene> scene();

    void onEnter() override;
    void update(float dt) override;
    /// What a tap on a level's button does.
    static void onLevel(int level);

private:
    void layout(Size window);

    Size lastWindowSize_;
};
