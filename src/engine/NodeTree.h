#pragma once

#include <string>

class Node;

/// Descriptions of a node tree, for tools and tests that look at what a scene holds.
namespace NodeTree {

/// The node's class name, readable ("LayerColor", "CCPotion").
std::string kindOf(const Node& node);

/// The node and everything below it as one JSON object, children in drawing order:
/// {"type", "tag" (-1 when none), "z", "x", "y" (position in the parent), "wx", "wy" (world
/// position of the anchor point, origin bottom-left, y up), "w", "h" (content size), "ax", "ay"
/// (the anchor point, fractions of the content size), "sx", "sy",
/// "rotation", "visible", "opacity", "color": [r, g, b], "image" (a sprite's image file) or null,
/// "text" (a label's text) or null, "children": [...]}.
std::string toJson(const Node& root);

}  // namespace NodeTree
