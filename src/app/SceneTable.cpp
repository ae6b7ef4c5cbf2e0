/*
 * Keeps one table from scene ids to factories: set fills it, make calls the factory it finds, and
 * replaceWith hands the new scene to the director.
 */
#include "app/SceneTable.h"

#include <map>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "platform/Log.h"

namespace {

// Filled and read on the main thread only.
std::map<SceneId, SceneTable::Factory>& factories() {
    // Built on first use, so a factory can be set even while other static objects are still being
    // initialised.
    static std::map<SceneId, SceneTable::Factory> table;
    return table;
}

const char* nameOf(SceneId id) {
    switch (id) {
        case SceneId::Map:
            return "map";
        case SceneId::Level:
            return "level";
        case SceneId::Settings:
            return "settings";
        case SceneId::Credits:
            return "credits";
    }
    return "unknown";
}

}  // namespace

namespace SceneTable {

// A later factory for the same id replaces the earlier one.
void set(SceneId id, Factory factory) { factories()[id] = std::move(factory); }

void clear() { factories().clear(); }

std::shared_ptr<Scene> make(SceneId id) {
    const auto found = factories().find(id);
    // An id without an entry gives null, but an empty std::function stored under it would throw
    // when called.
    std::shared_ptr<Scene> scene = found == factories().end() ? nullptr : found->second();
    if (!scene) {
        Log::print("No %s scene could be made", nameOf(id));
    }
    return scene;
}

bool replaceWith(SceneId id) {
    std::shared_ptr<Scene> scene = make(id);
    if (!scene) {
        return false;
    }
    Director::instance().replaceScene(scene);
    return true;
}

}  // namespace SceneTable
