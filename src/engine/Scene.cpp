/*
 * Builds scenes that read the Director's window size once, at construction.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getWinSize());
}
