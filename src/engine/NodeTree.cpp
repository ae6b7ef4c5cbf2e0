/*
 * Writes a node and all its descendants as one compact JSON string. The entry point starts with an
 * empty buffer, and a recursive walk appends each node's fields to it, so the nesting of the JSON
 * follows the tree. Small helpers keep the text well formed by placing commas, escaping strings
 * and replacing numbers JSON cannot hold.
 */
#include "engine/NodeTree.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SystemFontLabel.h"

namespace {

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte would be negative and fall into the control-character
        // branch below without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double value) {
    // JSON has no notation for infinity or NaN, so either would make the whole document
    // unparsable.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char number[32];
    // Nine significant digits are enough to read a float back exactly; 0.1f comes out as
    // 0.100000001.
    std::snprintf(number, sizeof number, "%.9g", value);
    out += number;
}

void appendField(std::string& out, const char* name) {
    // The last character tells whether a field came before, so the object's opening brace must
    // already be in the buffer. Text ending in a brace causes no mix-up, because a string value
    // ends with its closing quote.
    if (out.back() != '{') {
        out += ',';
    }
    appendQuoted(out, name);
    out += ':';
}

// Null means the node is neither kind of label. A label with empty text still gives a pointer, so
// it is written as "" and not as null.
const std::string* textOf(const Node& node) {
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        return &label->getString();
    }
    if (const auto* label = dynamic_cast<const SystemFontLabel*>(&node)) {
        return &label->getString();
    }
    return nullptr;
}

void describe(const Node& node, std::string& out) {
    out += '{';
    appendField(out, "type");
    appendQuoted(out, NodeTree::kindOf(node));
    appendField(out, "tag");
    out += std::to_string(node.getTag());
    appendField(out, "z");
    out += std::to_string(node.getLocalZOrder());
    // Unlike x and y, which are relative to the parent, this point can be compared between nodes
    // under different parents.
    const Vec2 world = node.convertToWorldSpace(node.getAnchorPointInPoints());
    const std::pair<const char*, double> numbers[] = {{"x", node.getPositionX()},
                                                      {"y", node.getPositionY()},
                                                      {"wx", world.x},
                                                      {"wy", world.y},
                                                      {"w", node.getContentSize().width},
                                                      {"h", node.getContentSize().height},
                                                      {"ax", node.getAnchorPoint().x},
                                                      {"ay", node.getAnchorPoint().y},
                                                      {"sx", node.getScaleX()},
                                                      {"sy", node.getScaleY()},
                                                      {"rotation", node.getRotation()}};
    for (const auto& [name, value] : numbers) {
        appendField(out, name);
        appendNumber(out, value);
    }
    appendField(out, "visible");
    out += node.isVisible() ? "true" : "false";
    appendField(out, "opacity");
    out += std::to_string(node.getOpacity());
    const Color3B colour = node.getColor();
    appendField(out, "color");
    out += "[" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b) +
           "]";
    appendField(out, "image");
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (sprite && !sprite->getImageFile().empty()) {
        appendQuoted(out, sprite->getImageFile());
    } else {
        out += "null";
    }
    appendField(out, "text");
    if (const std::string* text = textOf(node)) {
        appendQuoted(out, *text);
    } else {
        out += "null";
    }
    appendField(out, "children");
    out += '[';
    // Array elements have no names, so appendField cannot place their commas and this flag does
    // it.
    bool first = true;
    for (const auto& child : node.getChildren()) {
        if (!first) {
            out += ',';
        }
        first = false;
        describe(*child, out);
    }
    out += "]}";
}

}  // namespace

namespace NodeTree {

std::string kindOf(const Node& node) {
    // Node has virtual methods, so typeid gives the class of the actual object, not Node.
    const char* mangled = typeid(node).name();
    int status = 0;
    // Given no buffer, __cxa_demangle allocates one with malloc, so it must go back through free
    // once copied. On failure the mangled name is used, and freeing null does nothing.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string kind = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    return kind;
}

std::string toJson(const Node& root) {
    std::string out;
    describe(root, out);
    return out;
}

}  // namespace NodeTree
