#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Color3B.h"

/// One placed piece of the map file, in map units (multiplied by the layout scale before use).
struct MapElement {
    enum class Kind { Path, Button, Light, Sign, Decor };

    Kind kind = Kind::Path;
    std::string image;
    /// The level of a button or light.
    int id = 0;
    int x = 0;
    int y = 0;
    /// Degrees a path piece turns counter-clockwise.
    int angle = 0;
    /// "#RRGGBB" of a button or light.
    std::string color;
};

/// The level map's layout file, "map.xml": the root's "width" and "height" and, in document
/// order, the path pieces, level buttons, lights (buttons that never take the map's focus),
/// signs and the lands' decorations beside the path (which readers without them skip). Other
/// elements are ignored.
///
///     <map width="320" height="11200">
///       <path image="Map/path.png" x="160" y="90" angle="30" color="#FFFFFF"/>
///       <button image="Map/map_button.png" id="1" x="160" y="120" color="#FF6060"/>
///       <decor image="Map/Scenery/tree.png" x="-40" y="150"/>
///     </map>
struct MapFile {
    int width = 0;
    int height = 0;
    std::vector<MapElement> elements;

    /// The map in this text. A root without a positive width and height (or text that is no XML)
    /// is no map: logged, nothing. An element missing one of its attributes is logged and left
    /// out; the rest of the map stands.
    static std::optional<MapFile> parse(const std::string& text);
};

/// The colour of "#RRGGBB": the text after the first character read as a hexadecimal number.
Color3B colorWithHexString(const std::string& text);
/// Red from bits 16 to 23, green from 8 to 15, blue from 0 to 7.
Color3B colorWithHex(long value);
