#pragma once

#include <map>
#include <string>

/// Where an image lies in an atlas page: the page's file (beside the frame table) and the
/// image's rectangle on it, in pixels from the page's top-left, never rotated.
struct AtlasFrame {
    std::string page;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The file every atlas folder holds beside its pages.
inline constexpr const char* kAtlasFramesFile = "atlas.frames";

/// Reads a frame table: one image a line, `NAME PAGE X Y WIDTH HEIGHT`, `#` starting a comment,
/// names relative to the table's folder. A line that does not read so is logged and left out, and
/// its image is then drawn from its own file.
std::map<std::string, AtlasFrame> parseAtlasFrames(const std::string& text, const std::string& fileForLog);

/// The frame table's text for frames by image name, in the order of the names.
std::string formatAtlasFrames(const std::map<std::string, AtlasFrame>& frames);
