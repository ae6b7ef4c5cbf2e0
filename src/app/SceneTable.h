#pragma once

#include <functional>
#include <memory>

class Scene;

/// The scenes a scene can lead to. Scenes never include each other: they ask this table for the
/// next one, and the program fills it at launch with the real factories (a test, with its own).
///
///     SceneTable::replaceWith(SceneId::Map);
enum class SceneId { Map, Level, Settings, Credits };

namespace SceneTable {

using Factory = std::function<std::shared_ptr<Scene>()>;

void set(SceneId id, Factory factory);
/// Removes every factory.
void clear();
/// A new scene of that kind; null (logged) when no factory was set or it made none.
std::shared_ptr<Scene> make(SceneId id);
/// Replaces the running scene with a new one of that kind, as a fade of 0 s; false (logged, the
/// running scene kept) when none could be made.
bool replaceWith(SceneId id);

}  // namespace SceneTable
