#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the player or a tool asked for on the command line.
struct HostOptions {
    enum class Device { Window, Phone, Tablet, TabletHd };

    int windowWidth = 540;
    int windowHeight = 960;
    bool windowSizeGiven = false;
    Device device = Device::Window;  ///< Window: the screen reported to the game is the window.
    bool headless = false;
    std::optional<int> frames;  ///< Stop after this many frames.
    std::string screenshot;     ///< Written after the last frame.
    int screenshotEvery = 0;    ///< With screenshotDir: a screenshot every N frames.
    std::string screenshotDir;
    std::string script;            ///< Timed input, see InputScript.h.
    std::string dataDir;           ///< Empty: the default user directory.
    std::string assetsDir;         ///< Empty: the assets folder of the build.
    std::optional<uint32_t> seed;  ///< Fixes the random source for replays.
    std::optional<int> level;      ///< Opened straight after the splash.
    std::string dumpTree;          ///< The running scene's node tree is written here as the run ends.
    std::string movesLog;          ///< Each level appends its still boards and result here (JSON lines).
    std::string frameStats;        ///< Frame cost figures are written here every second (JSON lines).
    /// False: the window is drawn at one pixel per point on a high-density screen too (no flag
    /// sets it: the browser does, for profiles whose images are made for a lower density).
    bool highDensity = true;
    bool showVersion = false;
    bool showHelp = false;
};

struct CommandLineResult {
    HostOptions options;
    std::string error;  ///< Empty when the arguments were understood.
};

/// A seed written as a whole number from 0 to 4294967295; nothing for any other text.
std::optional<uint32_t> parseSeed(const std::string& text);

/// A window size written WIDTHxHEIGHT (540x960), each side a whole number from 1 to 16384;
/// false, leaving width and height alone, for any other text.
bool parseWindowSize(const std::string& text, int& width, int& height);

/// True for the numbers of the game's levels: 1 to 110 and the bonus levels 1000 to 1010.
bool isLevelNumber(int level);

/// Parses arguments (without the program name).
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

/// The --help text.
std::string commandLineUsage();
