#pragma once

/// Keys the game reacts to. Back is the device's back key (Escape or Backspace on a desktop) and
/// keeps the engine's code 6; the arrows keep the engine's codes too.
enum class KeyCode {
    None = 0,
    Back = 6,
    Menu = 15,
    LeftArrow = 26,
    RightArrow = 27,
    UpArrow = 28,
    DownArrow = 29,
    Enter = 35,
    Space = 59,
};
