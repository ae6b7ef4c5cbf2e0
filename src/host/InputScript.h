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
///     2.0 key back
///     2.5 answer yes
///     3.0 rotate
///     3.2 size 800x900
///     3.5 background
///     4.0 foreground
///     4.5 screenshot shot.png
///     5.0 dump-tree tree.json
///     6.0 quit
///
/// Times are seconds of game time from launch; points are window pixels from the top-left
/// corner, as on a touch screen.
struct ScriptCommand {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        KeyBack,
        Answer,
        Rotate,
        Size,
        Background,
        Foreground,
        Screenshot,
        DumpTree,
        Quit
    };

    double time = 0.0;
    Kind kind = Kind::Tap;
    float x = 0.0f;
    float y = 0.0f;
    bool answerYes = false;
    int width = 0;  ///< Size only: the window's new size in pixels.
    int height = 0;
    std::string file;  ///< Screenshot and dump-tree only.
    int line = 0;      ///< Where it stands in the script, for messages.
};

struct InputScript {
    std::vector<ScriptCommand> commands;  ///< In the order of the file; times never go back.
    std::string error;                    ///< "line N: ..." for the first malformed line.
};

InputScript parseInputScript(const std::string& text);
