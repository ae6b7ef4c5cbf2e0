#pragma once

#include <chrono>
#include <functional>

/// Work the game hands to a thread of its own and never joins (the level's result and attempt
/// counter, say). The work must not touch what the main thread reads without a lock.
///
///     BackgroundTasks::run([row] { GameData.database->SetLevelData(...); });
namespace BackgroundTasks {

/// Starts the task on a detached thread; a task that throws is logged and dropped.
void run(std::function<void()> task);

/// Waits until every task has ended, or the time is up; true when none is left. The host calls
/// it before the process ends (so no save is cut off); tests call it to see a task's effect.
bool waitUntilIdle(std::chrono::milliseconds timeout);

}  // namespace BackgroundTasks
