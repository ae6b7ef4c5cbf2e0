#pragma once

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "platform/Geometry.h"

class Scene;

/// The title screen, the game's first scene. While it shows the title over three bubbling
/// potions it records the device, writes the white, grey and power-up variants of the potion
/// images on a worker, and loads the saved progress on a thread of its own; after at least
/// 2 seconds, once the images are written and the loading is over, it hands over to the map.
class SplashScene : public Layer {
public:
    static std::shared_ptr<Scene> scene();
    /// A splash that opens this level instead of the map (a tool's or a tester's shortcut).
    static std::shared_ptr<Scene> sceneOpeningLevel(int level);

    /// The set-up: device and version, music, background, title, potions, the worker that
    /// writes the grey, white and power-up images, the loading thread.
    bool init();
    void update(float dt) override;

    /// The potions' scale: `cellSize` × 0.85 ÷ the reference potion's height.
    void calculateTileScale(float cellSize);
    float getTileScale() const { return tileScale_; }

    /// The splash's images written at once on the calling thread, for tools that draw them
    /// straight away: the grey and white variants of every potion image and the grey menu, and
    /// the bomb, zap and super variants of every colour.
    static void writeGrayAndWhiteImages();
    static void writePowerUpImages();

    static void saveAsWhite(const std::string& path);
    static void saveAsGrayScale(const std::string& path, float factor);
    static void maskedSpriteWithSprite(const std::string& potionPath, const std::string& variant);

private:
    void layout(Size window);

    double elapsed_ = 0.0;
    bool sceneSwitched_ = false;
    Size lastWinSize_;
    float tileScale_ = 1.0f;
    int levelAfter_ = 0;  ///< 0: the map comes next.
    /// Set on the main thread once the worker has written every derived image.
    std::shared_ptr<bool> imagesWritten_ = std::make_shared<bool>(false);
};
