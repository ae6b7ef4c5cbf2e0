/*
 * Wraps the shared Director in short calls that run a scene, feed it input, advance frames and
 * read back the node tree. Single-finger calls build a one-entry list and join the multi-finger
 * path into the director's TouchInput, while keys go straight to its EventDispatcher. The driver
 * holds no state of its own, so everything it sets or reports lives in the Director singleton.
 */
#include "engine/EngineTestDriver.h"

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/EventKeyboard.h"
#include "engine/NodeTree.h"
#include "engine/Scene.h"

namespace {

// Writes the node's line before its children's, so the text reads top-down. The %*s with an empty
// string pads by depth * 2, so a grandchild of the root starts after 4 spaces.
void describe(const Node& node, int depth, std::string& out) {
    char line[256];
    std::snprintf(line, sizeof line, "%*s%s tag=%d z=%d pos=(%g,%g) size=(%g,%g)%s opacity=%d\n", depth * 2,
                  "", NodeTree::kindOf(node).c_str(), node.getTag(), node.getLocalZOrder(), node.getPositionX(),
                  node.getPositionY(), node.getContentSize().width, node.getContentSize().height,
                  node.isVisible() ? "" : " hidden", node.getOpacity());
    out += line;
    for (const auto& child : node.getChildren()) {
        describe(*child, depth + 1, out);
    }
}

}  // namespace

// The reset comes first so that the size and scale are set on the fresh director.
EngineTestDriver::EngineTestDriver(Size windowSize, float contentScaleFactor) {
    Director& engine = director();
    engine.reset();
    engine.setWinSize(windowSize);
    engine.setContentScaleFactor(contentScaleFactor);
}

// Drivers share one director, so destroying one resets the engine under any other still alive.
EngineTestDriver::~EngineTestDriver() {
    director().reset();
}

Director& EngineTestDriver::director() const {
    return Director::instance();
}

void EngineTestDriver::runScene(const std::shared_ptr<Scene>& scene) {
    if (director().getRunningScene() == nullptr) {
        director().runWithScene(scene);
    } else {
        director().replaceScene(scene);
    }
}

Scene* EngineTestDriver::scene() const {
    return director().getRunningScene();
}

void EngineTestDriver::stepFrames(int frames) {
    director().advanceFrames(frames);
}

void EngineTestDriver::stepSeconds(float seconds) {
    // Rounding keeps float error from losing a frame: 0.1 s is 6 frames even if the division lands
    // just below 6. Under half a frame, such as 0.005 s, steps nothing.
    stepFrames(static_cast<int>(std::lround(seconds / Director::kFixedFrameSeconds)));
}

void EngineTestDriver::touchDown(Vec2 point, int finger) {
    touchesDown({{finger, point}});
}

void EngineTestDriver::touchMove(Vec2 point, int finger) {
    touchesMove({{finger, point}});
}

void EngineTestDriver::touchUp(Vec2 point, int finger) {
    touchesUp({{finger, point}});
}

void EngineTestDriver::touchCancel(Vec2 point, int finger) {
    director().getTouchInput().touchesCancelled({{finger, point}});
}

// Both halves use finger 0, and no frame is stepped between them.
void EngineTestDriver::tap(Vec2 point) {
    touchDown(point);
    touchUp(point);
}

void EngineTestDriver::touchesDown(const TouchInput::FingerPoints& fingers) {
    director().getTouchInput().touchesBegan(fingers);
}

void EngineTestDriver::touchesMove(const TouchInput::FingerPoints& fingers) {
    director().getTouchInput().touchesMoved(fingers);
}

void EngineTestDriver::touchesUp(const TouchInput::FingerPoints& fingers) {
    director().getTouchInput().touchesEnded(fingers);
}

void EngineTestDriver::pressKey(KeyCode key) {
    EventKeyboard event(key, true);
    director().getEventDispatcher().dispatchEvent(event);
}

void EngineTestDriver::releaseKey(KeyCode key) {
    EventKeyboard event(key, false);
    director().getEventDispatcher().dispatchEvent(event);
}

Node* EngineTestDriver::findByTags(std::initializer_list<int> tags) const {
    Node* node = scene();
    for (const int tag : tags) {
        if (node == nullptr) {
            return nullptr;
        }
        // For {5, 2} this finds child 5 of the scene, then child 2 of that node. An empty list
        // returns the scene itself.
        node = node->getChildByTag(tag);
    }
    return node;
}

// Without a root and without a running scene the result is an empty string.
std::string EngineTestDriver::describeTree(const Node* root) const {
    if (root == nullptr) {
        root = scene();
    }
    std::string out;
    if (root != nullptr) {
        describe(*root, 0, out);
    }
    return out;
}
