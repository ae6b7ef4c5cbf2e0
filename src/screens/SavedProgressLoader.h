#pragma once

class CGameData;

/// What the splash screen's loading thread does, once per process: reads the level results,
/// the power-up counters and the unlock flags from the save into `data`, opens the levels the
/// player has reached (and the bonus levels earned), and finally clears `loadingInProgress`.
///
/// Safe to run beside the main thread: the level table is written through its lock, and the
/// main thread reads nothing else until `loadingInProgress` is false.
void loadSavedProgress(CGameData& data);

/// Blocks until a loading thread that is still running has finished. Whoever ends the game (or
/// launches it again in the same process) calls it first, so the thread never writes into game
/// data that is being torn down or set up anew.
void waitForSavedProgress(const CGameData& data);
