#pragma once

#include <string>
#include <vector>

/// Timed input for headless runs and demos, one command a line:
///
///     # comment
///     0.5 tap 360 640
///     1.0 down 100 200
///     1.2 move 140 200
///     1.3 up 140 200
///     1.5 click 300 500
///     1.8 wheel -2.5
///     2.0 key back
///     2.2 key enter
///     2.3 type Ada Lovelace
///     2.5 answer yes
///     3.0 rotate
///     3.2 size 800x900
///     3.5 background
///     4.0 foreground
///     4.2 focus-lost
///     4.3 focus-gained
///     4.4 close
///     4.5 screenshot shot.png
///     5.0 dump-tree tree.json
///     6.0 quit
///
/// Times are seconds of game time from launch; points are window pixels from the top-left
/// corner, as on a touch screen. `move` without a finger down moves the mouse pointer, which
/// hovers; `click` moves the pointer there, then presses and releases; `wheel` turns the mouse
/// wheel at the pointer by so many steps (positive shows what lies above: higher levels on the
/// map); `key` presses and releases one of the keys of ScriptKey, as the keyboard would; `type`
/// types the rest of the line (after one space, up to a '#') into the text field that has the
/// focus, as the keyboard's text would.
struct ScriptCommand {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Click,
        Wheel,
        Key,
        Type,
        Answer,
        Rotate,
        Size,
        Background,
        Foreground,
        FocusLost,
        FocusGained,
        Close,
        Screenshot,
        DumpTree,
        Quit
    };
    /// The keys a script can press.
    enum class ScriptKey { Back, Escape, Enter, Space, Left, Right, Up, Down, F11 };

    double time = 0.0;
    Kind kind = Kind::Tap;
    float x = 0.0f;
    float y = 0.0f;
    bool answerYes = false;
    float steps = 0.0f;               ///< Wheel only.
    ScriptKey key = ScriptKey::Back;  ///< Key only.
    int width = 0;                    ///< Size only: the window's new size in pixels.
    int height = 0;
    std::string file;  ///< Screenshot and dump-tree only.
    std::string text;  ///< Type only: UTF-8 text.
    int line = 0;      ///< Where it stands in the script, for messages.
};

struct InputScript {
    std::vector<ScriptCommand> commands;  ///< In the order of the file; times never go back.
    std::string error;                    ///< "line N: ..." for the first malformed line.
};

InputScript parseInputScript(const std::string& text);
