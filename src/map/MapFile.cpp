/*
 * Turns the text of the map layout into a MapFile. MapFile::parse checks the root's size first and
 * then walks its direct children in document order: kindOf picks the kind from the tag name, and
 * readElement fills in what that kind needs. The read helpers report failure as false, and parse
 * decides whether that costs one element or the whole map. Parsing keeps colours as text; the two
 * colour functions convert them separately.
 */
#include "map/MapFile.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

namespace {

bool readInt(const tinyxml2::XMLElement& element, const char* name, int& value) {
    return element.QueryIntAttribute(name, &value) == tinyxml2::XML_SUCCESS;
}

// A turn is kept within one full turn, (-360, 360): a huge number in the file (2147483648 is read by
// the parser as the lowest int) would otherwise overflow when the sprite's rotation negates it.
bool readAngle(const tinyxml2::XMLElement& element, int& value) {
    int64_t read = 0;
    if (element.QueryInt64Attribute("angle", &read) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    // The remainder takes the sign of the number read, so -450 becomes -90 and 2147483648 becomes
    // 128.
    value = static_cast<int>(read % 360);
    return true;
}

bool readText(const tinyxml2::XMLElement& element, const char* name, std::string& value) {
    // The pointer belongs to the XML document, which is destroyed when parse returns, so the text
    // is copied into value.
    const char* text = element.Attribute(name);
    if (text == nullptr) {
        return false;
    }
    value = text;
    return true;
}

// Names match exactly, case included; on nullopt parse passes over the element without logging it.
std::optional<MapElement::Kind> kindOf(const char* name) {
    if (std::strcmp(name, "path") == 0) {
        return MapElement::Kind::Path;
    }
    if (std::strcmp(name, "button") == 0) {
        return MapElement::Kind::Button;
    }
    if (std::strcmp(name, "light") == 0) {
        return MapElement::Kind::Light;
    }
    if (std::strcmp(name, "sign") == 0) {
        return MapElement::Kind::Sign;
    }
    if (std::strcmp(name, "decor") == 0) {
        return MapElement::Kind::Decor;
    }
    return std::nullopt;
}

// Every attribute the element's kind needs; false when one is missing or not a whole number.
bool readElement(const tinyxml2::XMLElement& xml, MapElement& element) {
    // A failed read can leave the element partly filled, so the caller must drop it on false, as
    // parse does.
    const bool placed =
        readText(xml, "image", element.image) && readInt(xml, "x", element.x) && readInt(xml, "y", element.y);
    switch (element.kind) {
        case MapElement::Kind::Path:
            return placed && readAngle(xml, element.angle) && readText(xml, "color", element.color);
        case MapElement::Kind::Button:
        case MapElement::Kind::Light:
            return placed && readInt(xml, "id", element.id) && readText(xml, "color", element.color);
        case MapElement::Kind::Sign:
        case MapElement::Kind::Decor:
            return placed;
    }
    return false;
}

}  // namespace

std::optional<MapFile> MapFile::parse(const std::string& text) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        Log::print("The map file is not readable XML: %s", document.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    MapFile map;
    // The null test must stay first, because the reads after it dereference root.
    if (root == nullptr || !readInt(*root, "width", map.width) || !readInt(*root, "height", map.height) ||
        map.width <= 0 || map.height <= 0) {
        Log::print("The map file has no width and height");
        return std::nullopt;
    }
    for (const tinyxml2::XMLElement* xml = root->FirstChildElement(); xml; xml = xml->NextSiblingElement()) {
        const std::optional<MapElement::Kind> kind = kindOf(xml->Name());
        if (!kind) {
            continue;
        }
        MapElement element;
        element.kind = *kind;
        if (!readElement(*xml, element)) {
            Log::print("Map file line %d: a %s with a missing attribute is left out", xml->GetLineNum(),
                       xml->Name());
            continue;
        }
        map.elements.push_back(std::move(element));
    }
    return map;
}

Color3B colorWithHexString(const std::string& text) {
    // The empty test keeps the + 1 from stepping past the end of the text. "#FF6060" is read as
    // 0xFF6060 and gives 255, 96, 96; without a hexadecimal digit after the first character the
    // result is black.
    return colorWithHex(text.empty() ? 0 : std::strtol(text.c_str() + 1, nullptr, 16));
}

Color3B colorWithHex(long value) {
    return {static_cast<uint8_t>((value >> 16) & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
            static_cast<uint8_t>(value & 0xFF)};
}
