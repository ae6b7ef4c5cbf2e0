/*
 * Drives the engine frame by frame and holds the running scene. With a scene running, a
 * replacement is only noted, and applySceneChange carries it out after the frame's actions and
 * updates, so a callback can ask for a new scene while its own stays alive. With none running, the
 * scene is entered at once.
 */
#include "engine/Director.h"

#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Log.h"

Director& Director::instance() {
    static Director director;
    return director;
}

Director::Director() = default;

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    runningScene_ = scene;
    if (runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
}

void Director::applySceneChange() {
    if (!nextScene_) {
        return;
    }
    std::shared_ptr<Scene> outgoing = std::move(runningScene_);
    // The move leaves nextScene_ empty, so a replacement requested inside the calls below waits
    // for the next frame.
    runningScene_ = std::move(nextScene_);
    runningScene_->onEnter();
    if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
        outgoing.reset();
    }
    runningScene_->onEnterTransitionDidFinish();
}

void Director::setContentScaleFactor(float factor) {
    if (factor <= 0) {
        Log::print("Director: ignoring content scale factor %g", factor);
        return;
    }
    contentScaleFactor_ = factor;
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        return;
    }
    ++totalFrames_;
    mainThreadQueue_.runPending();
    if (!paused_) {
        actionManager_.update(dt);
        scheduler_.update(dt);
    }
    // Outside the pause check, so a scene can also be replaced while paused.
    applySceneChange();
    if (renderer_ != nullptr) {
        drawScene(*renderer_);
    }
}

void Director::advanceFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        mainLoop(kFixedFrameSeconds);
    }
}

Size Director::getViewSize() const {
    // A 720 x 1280 window with a scene scale of 0.5 gives a view of 1440 x 2560.
    const float scale = runningScene_ ? runningScene_->getScaleX() : 1.0f;
    return scale > 0 ? Size{winSize_.width / scale, winSize_.height / scale} : winSize_;
}

void Director::drawScene(Renderer& renderer) const {
    if (runningScene_) {
        runningScene_->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    }
}

void Director::reset() {
    // Touches and text focus are let go while the scene and its listeners still exist.
    touchInput_.cancelAll();
    textInput_.release(textInput_.focused());
    nextScene_.reset();
    // runningScene_ is already empty during the exit calls, and the scene is released at the end
    // of this block, before the services it may use are cleared.
    if (const std::shared_ptr<Scene> outgoing = std::move(runningScene_)) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    eventDispatcher_.removeAllEventListeners();
    scheduler_.clear();
    actionManager_.clear();
    mainThreadQueue_.clear();
    bitmapFonts_.clear();
    winSize_ = {720, 1280};
    contentScaleFactor_ = 1.0f;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    ended_ = false;
    paused_ = false;
    totalFrames_ = 0;
    renderer_ = nullptr;
    textureSource_ = nullptr;
    fileSource_ = nullptr;
    systemFontSource_ = nullptr;
}
