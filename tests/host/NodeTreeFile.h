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

/// A box in the window: left, bottom, right, top.
struct Box {
    float left, bottom, right, top;
    /// They share more than `slack` each way (for a popup's wobble).
    bool overlaps(const Box& other, float slack = 0) const {
        return left + slack < other.right && other.left + slack < right && bottom + slack < other.top &&
               other.bottom + slack < top;
    }
};

/// A node of the tree with the scales of everything above it and of itself.
struct Placed {
    const Json::Value* node;
    float sx;
    float sy;
    /// The window box of a node anchored at its corner (layers) or its centre (sprites, buttons).
    Box box(bool centred) const {
        const float w = (*node)["w"].asFloat() * sx;
        const float h = (*node)["h"].asFloat() * sy;
        const float x = (*node)["wx"].asFloat() - (centred ? w / 2 : 0);
        const float y = (*node)["wy"].asFloat() - (centred ? h / 2 : 0);
        return {x, y, x + w, y + h};
    }
};

inline void collect(const Json::Value& node, float sx, float sy,
                    const std::function<bool(const Json::Value&)>& wanted, std::vector<Placed>& found) {
    sx *= node["sx"].asFloat();
    sy *= node["sy"].asFloat();
    if (wanted(node)) {
        found.push_back({&node, sx, sy});
    }
    for (const Json::Value& child : node["children"]) {
        collect(child, sx, sy, wanted, found);
    }
}

/// Every node under `root` (itself too) that is wanted, in drawing order.
inline std::vector<Placed> findAll(const Json::Value& root,
                                   const std::function<bool(const Json::Value&)>& wanted) {
    std::vector<Placed> found;
    collect(root, 1, 1, wanted, found);
    return found;
}
