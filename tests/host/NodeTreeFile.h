#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>

/// A node tree written by dump-tree; a file that does not parse fails the test.
inline Json::Value readTree(const std::string& file) {
    Json::Value tree;
    std::ifstream in(file);
    Json::CharReaderBuilder reader;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(reader, in, &tree, &errors)) << file << ": " << errors;
    return tree;
}
