#pragma once

/// Keys the game reacts to. Back is the device's back key (Escape or Backspace on a desktop) and
/// keeps the engine's code 6.
enum class KeyCode {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Space = 59,
};
