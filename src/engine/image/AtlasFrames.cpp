/*
 * Converts an atlas frame table between its text and a map from image name to place. Both
 * directions share one line layout, so written text parses back to the same frames while names
 * hold no blanks and no '#'.
 */
#include "engine/image/AtlasFrames.h"

#include <sstream>

#include "platform/Log.h"

std::map<std::string, AtlasFrame> parseAtlasFrames(const std::string& text, const std::string& fileForLog) {
    std::map<std::string, AtlasFrame> frames;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name, rest;
        AtlasFrame frame;
        if (!(words >> name)) {
            continue;
        }
        const bool read =
            static_cast<bool>(words >> frame.page >> frame.x >> frame.y >> frame.width >> frame.height);
        // The read into rest must fail: a seventh word spoils the line. Zero is accepted for x and
        // y but not for a size.
        if (!read || (words >> rest) || frame.x < 0 || frame.y < 0 || frame.width <= 0 || frame.height <= 0) {
            Log::print("%s:%d: not an image's place on a page: %s", fileForLog.c_str(), number, line.c_str());
            continue;
        }
        // A name that comes twice keeps its later line.
        frames[name] = frame;
    }
    return frames;
}

std::string formatAtlasFrames(const std::map<std::string, AtlasFrame>& frames) {
    std::ostringstream text;
    text << "# image page x y width height\n";
    for (const auto& [name, f] : frames) {
        text << name << ' ' << f.page << ' ' << f.x << ' ' << f.y << ' ' << f.width << ' ' << f.height
             << '\n';
    }
    return text.str();
}
