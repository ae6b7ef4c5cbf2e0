#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/KeyCode.h"
#include "engine/TouchInput.h"
#include "platform/Geometry.h"

class Director;
class Node;
class Scene;

/// Drives the engine without a window: runs a scene, injects fingers and keys, steps frames of
/// exactly 1/60 s and describes the node tree. Tests and the engine benchmarks use it; the
/// headless host has its own frame loop.
/// It starts from a freshly reset director and resets it again when it goes.
///
///     EngineTestDriver driver({720, 1280});
///     driver.runScene(MyScene::create());
///     driver.tap({360, 200});
///     driver.stepFrames(30);
///     EXPECT_EQ(driver.findByTags({5, 2})->getOpacity(), 0);
class EngineTestDriver {
public:
    explicit EngineTestDriver(Size windowSize = {720, 1280}, float contentScaleFactor = 1.0f);
    ~EngineTestDriver();
    EngineTestDriver(const EngineTestDriver&) = delete;
    EngineTestDriver& operator=(const EngineTestDriver&) = delete;

    Director& director() const;

    /// Runs the first scene, or replaces the running one (taking effect within the next frame).
    void runScene(const std::shared_ptr<Scene>& scene);
    Scene* scene() const;

    void stepFrames(int frames = 1);
    /// Whole 1/60 s frames covering this time (rounded to the nearest frame).
    void stepSeconds(float seconds);

    // Fingers, in window coordinates with y up.

    void touchDown(Vec2 point, int finger = 0);
    void touchMove(Vec2 point, int finger = 0);
    void touchUp(Vec2 point, int finger = 0);
    void touchCancel(Vec2 point, int finger = 0);
    /// Down and up at one point.
    void tap(Vec2 point);
    /// Several fingers in one event each.
    void touchesDown(const TouchInput::FingerPoints& fingers);
    void touchesMove(const TouchInput::FingerPoints& fingers);
    void touchesUp(const TouchInput::FingerPoints& fingers);

    // Keys.

    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);

    // The tree.

    /// Follows child tags from the running scene; null when a tag is missing.
    Node* findByTags(std::initializer_list<int> tags) const;
    /// One line per node, indented by depth: kind, tag, z, position, size, visibility, opacity.
    std::string describeTree(const Node* root = nullptr) const;
};
