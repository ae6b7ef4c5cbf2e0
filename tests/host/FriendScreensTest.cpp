// The friend picker as a player meets it in the real game, headless: the token tab on the map
// signs in and opens it over the dimmed map; its rows, Cancel and Send lie apart, a long name is
// cut once, and Send says whom the request went to.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "NodeTreeFile.h"
#include "ScriptedGame.h"
#include "app/PopupBackdrop.h"
#include "app/Toast.h"
#include "online/TickListLayer.h"

namespace {

constexpr const char* kLongName = "Bartholomew Maximilian Examplee-Longname";

std::vector<PlacedNode> ofType(const Json::Value& root, const std::string& type) {
    return findNodes(root, [&](const Json::Value& node) { return node["type"].asString() == type; });
}

class FriendScreens : public ScriptedGame {
protected:
    FriendScreens() {
        const std::string data = dir.path() + "data";
        std::filesystem::create_directories(data);
        std::ofstream(data + "/vialora.conf")
            << "social_id = a1\nsocial_first_name = Ann\nsocial_last_name = Smith\n"
            << "social_friends = b2:Bob Jones,c3:" << kLongName << ",d4:Cy\n";
    }
    std::string file(const std::string& name) const { return dir.path() + name; }
};

// The token tab at the map's top left; the second row; Send at the picker's lower right.
TEST_F(FriendScreens, ThePickerListsFriendsApartFromItsButtonsAndSendSaysWhom) {
    ASSERT_EQ(play(0, "2.9 answer yes\n3 tap 60 40\n4 dump-tree " + file("picker.json") + "\n4.1 rotate\n" +
                          "4.5 dump-tree " + file("turned.json") +
                          "\n4.6 rotate\n5 tap 270 440\n5.2 tap 420 680\n" + "5.5 dump-tree " +
                          file("sent.json") + "\n6 quit\n"),
              0);
    for (const char* name : {"picker.json", "turned.json"}) {
        SCOPED_TRACE(name);
        const Json::Value tree = readTree(file(name));
        const std::vector<PlacedNode> pickers = ofType(tree, "FriendPickerLayer");
        ASSERT_EQ(pickers.size(), 1u);
        // The dimmed window lies just below the picker among its siblings.
        bool dimmed = false;
        for (const Json::Value& sibling : tree["children"]) {
            dimmed = dimmed || (sibling["tag"].asInt() == PopupBackdrop::kTag &&
                                sibling["opacity"].asInt() == PopupBackdrop::kOpacity);
        }
        EXPECT_TRUE(dimmed);

        const Json::Value& picker = *pickers.front().node;
        const std::vector<PlacedNode> rows = findNodes(picker, [](const Json::Value& node) {
            return node["type"].asString() == "MenuItemSprite" && node["tag"].asInt() >= 1 &&
                   node["tag"].asInt() <= 3;
        });
        const std::vector<PlacedNode> buttons = findNodes(picker, [](const Json::Value& node) {
            const int tag = node["tag"].asInt();
            return node["type"].asString() == "MenuItemSprite" &&
                   (tag == TickListLayer::kCloseButton || tag == TickListLayer::kActionButton);
        });
        ASSERT_EQ(rows.size(), 3u);
        ASSERT_EQ(buttons.size(), 2u);
        const WindowBox cancel = buttons[0].box(true);
        const WindowBox send = buttons[1].box(true);
        EXPECT_FALSE(cancel.overlaps(send));
        for (const PlacedNode& row : rows) {
            const WindowBox rowBox = row.box(true);
            for (const WindowBox& button : {cancel, send}) {
                EXPECT_FALSE(rowBox.overlaps(button)) << "row " << (*row.node)["tag"].asInt();
                EXPECT_LE(button.top, rowBox.bottom);
            }
        }
        // The long name ends in one "..." inside its row; its shorter neighbours stay whole.
        std::vector<std::string> titles;
        for (const PlacedNode& row : rows) {
            // The row's title is its first label, drawn at the row's scales times its own.
            const std::vector<PlacedNode> lines = ofType(*row.node, "Label");
            ASSERT_FALSE(lines.empty());
            const Json::Value& title = *lines.front().node;
            titles.push_back(title.get("text", "").asString());
            const PlacedNode inWindow{&title, row.sx * title["sx"].asFloat(), row.sy * title["sy"].asFloat()};
            EXPECT_LE(inWindow.box(false).right, row.box(true).right);
        }
        EXPECT_EQ(titles[0], "Bob Jones");
        EXPECT_EQ(titles[2], "Cy");
        const std::string& cut = titles[1];
        ASSERT_GT(cut.size(), 3u);
        EXPECT_EQ(cut.rfind("Bartholomew", 0), 0u) << cut;
        EXPECT_EQ(cut.substr(cut.size() - 3), "...") << cut;
        EXPECT_EQ(cut.find("..."), cut.size() - 3) << cut;
        EXPECT_EQ(std::string(kLongName).rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
    }

    const Json::Value sent = readTree(file("sent.json"));
    EXPECT_TRUE(ofType(sent, "FriendPickerLayer").empty());
    std::vector<std::string> toasts;
    for (const Json::Value& child : sent["children"]) {
        if (child["tag"].asInt() == Toast::kTag) {
            for (const PlacedNode& line : ofType(child, "Label")) {
                toasts.push_back(line.node->get("text", "").asString());
            }
        }
    }
    EXPECT_EQ(toasts, std::vector<std::string>{"Request sent to Bartholomew"});
}

}  // namespace
