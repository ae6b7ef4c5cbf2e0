#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

/// A node tree written by dump-tree; a file that does not parse fails the test.
inline Json::Value readTree(const std::string& file) {
    Json::Value tree;
    std::ifstream in(file);
    Json::CharReaderBuilder reader;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(reader, in, &tree, &errors)) << file << ": " << errors;
    return tree;
}

/// The first node of the tree, depth first, for which `wanted` holds; null when none does.
inline const Json::Value* findNode(const Json::Value& node,
                                   const std::function<bool(const Json::Value&)>& wanted) {
    if (wanted(node)) {
        return &node;
    }
    for (const Json::Value& child : node["children"]) {
        if (const Json::Value* found = findNode(child, wanted)) {
            return found;
        }
    }
    return nullptr;
}

/// A rectangle of the window, in pixels from its lower-left corner.
struct WindowBox {
    float left, bottom, right, top;
    /// Whether the two overlap by more than `slack` each way (what a wobble may add).
    bool overlaps(const WindowBox& other, float slack = 0) const {
        return left + slack < other.right && other.left + slack < right && bottom + slack < other.top &&
               other.bottom + slack < top;
    }
};

/// A node of the tree with the scales of everything above it and of itself, and its parent.
struct PlacedNode {
    const Json::Value* node;
    float sx;
    float sy;
    const Json::Value* parent = nullptr;
    /// The window box of a node anchored at its corner (layers) or its centre (sprites, buttons).
    WindowBox box(bool centred) const {
        const float w = (*node)["w"].asFloat() * sx;
        const float h = (*node)["h"].asFloat() * sy;
        const float x = (*node)["wx"].asFloat() - (centred ? w / 2 : 0);
        const float y = (*node)["wy"].asFloat() - (centred ? h / 2 : 0);
        return {x, y, x + w, y + h};
    }
};

/// Every node of the tree below and with `root` that `wanted` picks (given the node and its parent).
inline std::vector<PlacedNode> findNodes(
    const Json::Value& root, const std::function<bool(const Json::Value&, const Json::Value*)>& wanted) {
    std::vector<PlacedNode> found;
    const std::function<void(const Json::Value&, const Json::Value*, float, float)> collect =
        [&](const Json::Value& node, const Json::Value* parent, float sx, float sy) {
            sx *= node["sx"].asFloat();
            sy *= node["sy"].asFloat();
            if (wanted(node, parent)) {
                found.push_back({&node, sx, sy, parent});
            }
            for (const Json::Value& child : node["children"]) {
                collect(child, &node, sx, sy);
            }
        };
    collect(root, nullptr, 1, 1);
    return found;
}

/// Every node of the tree below and with `root` that `wanted` picks by the node alone.
inline std::vector<PlacedNode> findNodes(const Json::Value& root,
                                         const std::function<bool(const Json::Value&)>& wanted) {
    return findNodes(root, [&](const Json::Value& node, const Json::Value*) { return wanted(node); });
}
