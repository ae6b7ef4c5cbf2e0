// The map file: what a broken one gives, and the shipped map of every level.
#include "map/MapFile.h"
#include "map/MapLands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "LogCapture.h"

namespace {

// One map text and what parsing it should give. The name becomes the end of the test's name, so it
// must be unique and made of letters and digits; elements is compared only when readable is true.
struct BrokenMap {
    const char* name;
    const char* text;
    bool readable;
    size_t elements;
};

class MapFileCases : public ::testing::TestWithParam<BrokenMap> {
protected:
    LogCapture log;
};

// Two degrees of failure are told apart. Without a usable width and height there is no map, while
// a broken element is dropped and the rest stay: ButtonWithoutId holds two buttons and keeps the
// one with an id.
TEST_P(MapFileCases, GiveNoMapOrLeaveOutTheBrokenElement) {
    const BrokenMap& c = GetParam();
    const auto map = MapFile::parse(c.text);
    // An assertion rather than an expectation, so a wrong result ends the test before the map is
    // looked into.
    ASSERT_EQ(map.has_value(), c.readable);
    if (map) {
        EXPECT_EQ(map->elements.size(), c.elements);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapFileCases,
    ::testing::Values(
        BrokenMap{"Empty", "", false, 0}, BrokenMap{"NotXml", "<map width=\"320\"", false, 0},
        BrokenMap{"NoSize", "<map><sign image=\"a.png\" x=\"1\" y=\"2\"/></map>", false, 0},
        BrokenMap{"NoHeight", "<map width=\"320\"/>", false, 0},
        BrokenMap{"ZeroWidth", "<map width=\"0\" height=\"100\"/>", false, 0},
        BrokenMap{"WordForWidth", "<map width=\"wide\" height=\"100\"/>", false, 0},
        BrokenMap{
            "ButtonWithoutId",
            "<map width=\"320\" height=\"900\"><button image=\"b.png\" x=\"1\" y=\"2\" color=\"#FFFFFF\"/>"
            "<button image=\"b.png\" id=\"2\" x=\"1\" y=\"2\" color=\"#FFFFFF\"/></map>",
            true, 1},
        BrokenMap{"PathWithoutAngle",
                  "<map width=\"320\" height=\"900\"><path image=\"p.png\" x=\"1\" y=\"2\" "
                  "color=\"#FFFFFF\"/></map>",
                  true, 0},
        BrokenMap{"LightWithAWordForX",
                  "<map width=\"320\" height=\"900\"><light image=\"l.png\" id=\"1000\" x=\"left\" y=\"2\" "
                  "color=\"#FFFFFF\"/></map>",
                  true, 0},
        BrokenMap{"OtherElementsIgnored",
                  "<map width=\"320\" height=\"900\"><object/><tree x=\"1\"/><sign image=\"s.png\" x=\"1\" "
                  "y=\"2\"/></map>",
                  true, 1}),
    [](const ::testing::TestParamInfo<BrokenMap>& param) { return param.param.name; });

// A path's turn is kept within one full turn, so negating it for the sprite never overflows.
TEST(MapFileAngles, StayWithinOneTurn) {
    // The remainder keeps the sign of the angle, so -45 stays -45 and does not become 315.
    // 2147483648 is one more than a 32-bit int holds and leaves 128; the largest 64-bit value
    // leaves 7. Both must be reduced before they are narrowed to an int.
    const struct {
        const char* angle;
        int read;
    } cases[] = {{"30", 30},
                 {"-45", -45},
                 {"720", 0},
                 {"2147483648", 2147483648LL % 360},
                 {"-2147483648", -(2147483648LL % 360)},
                 {"9223372036854775807", 9223372036854775807LL % 360}};
    for (const auto& c : cases) {
        const std::string text = std::string(
                                     "<map width=\"320\" height=\"900\"><path image=\"p.png\" x=\"1\" "
                                     "y=\"2\" color=\"#FFFFFF\" angle=\"") +
                                 c.angle + "\"/></map>";
        const auto map = MapFile::parse(text);
        ASSERT_TRUE(map && map->elements.size() == 1) << c.angle;
        EXPECT_EQ(map->elements[0].angle, c.read) << c.angle;
    }
}

TEST(MapColours, ReadTheHexDigitsAfterTheHash) {
    // Two hex digits make one channel, in the order red, green, blue: FF is 255, 80 is 128 and 00
    // is 0.
    EXPECT_EQ(colorWithHexString("#FF8000"), Color3B(255, 128, 0));
    EXPECT_EQ(colorWithHexString("#C0C0C0"), Color3B(192, 192, 192));
    EXPECT_EQ(colorWithHexString(""), Color3B(0, 0, 0));
}

// Reads the map whose path the build supplies in VIALORA_MAP_FILE. A file that cannot be opened
// leaves the text empty, which parses to no map; the empty MapFile returned then makes the
// callers' checks fail without reading an empty optional.
MapFile shippedMap() {
    std::ifstream file(VIALORA_MAP_FILE);
    std::stringstream text;
    text << file.rdbuf();
    const auto map = MapFile::parse(text.str());
    return map ? *map : MapFile{};
}

// Each decade's land reaches halfway to the next decade's nearest button; the first starts at the
// foot of the map and the last ends at its top, whatever order the file lists them in.
TEST(MapLands, ReachHalfwayToTheNextDecade) {
    // The bonus light 1000 belongs to decade 0 with level 1, and levels 11 and 20 to decade 1. The
    // highest button of decade 0 is therefore the light at 300 and the lowest of decade 1 is at
    // 500, so they meet at (300 + 500) / 2 = 400. Without the light it would be 300. The sign at
    // 900 has no part in it.
    const auto map = MapFile::parse(
        "<map width=\"320\" height=\"1000\">"
        "<light image=\"l\" id=\"1000\" x=\"1\" y=\"300\" color=\"#FFFFFF\"/>"
        "<button image=\"b\" id=\"11\" x=\"1\" y=\"500\" color=\"#FFFFFF\"/>"
        "<button image=\"b\" id=\"1\" x=\"1\" y=\"100\" color=\"#FFFFFF\"/>"
        "<button image=\"b\" id=\"20\" x=\"1\" y=\"700\" color=\"#FFFFFF\"/>"
        "<sign image=\"s\" x=\"1\" y=\"900\"/></map>");
    ASSERT_TRUE(map);
    const std::vector<LandSpan> lands = landSpans(*map);
    ASSERT_EQ(lands.size(), 2u);
    EXPECT_EQ(lands[0].decade, 0);
    EXPECT_EQ(lands[0].bottom, 0);
    EXPECT_EQ(lands[0].top, 400);
    EXPECT_EQ(lands[1].decade, 1);
    EXPECT_EQ(lands[1].bottom, 400);
    EXPECT_EQ(lands[1].top, 1000);
    // A map without buttons is one land.
    const auto bare = MapFile::parse("<map width=\"320\" height=\"800\"/>");
    ASSERT_TRUE(bare);
    ASSERT_EQ(landSpans(*bare).size(), 1u);
    EXPECT_EQ(landSpans(*bare).front().top, 800);
}

// On the map a level button is 40 units across, a bonus one 52.
double radiusOf(const MapElement& button) {
    return button.id >= 1000 ? 26 : 20;
}

TEST(ShippedMap, HasOneButtonForEveryLevelAndBonusLevelAndNoneOverlap) {
    const MapFile map = shippedMap();
    EXPECT_EQ(map.width, 320);
    EXPECT_LE(map.height, 11200);
    // Counts by id, so a level listed twice shows as 2 and a missing one as 0, the value a map
    // gives a new key.
    std::map<int, int> buttonsOf;
    std::vector<MapElement> buttons;
    for (const MapElement& element : map.elements) {
        // Decorations may stand beside the map, in the scenery a wide window shows.
        const bool beside = element.kind == MapElement::Kind::Decor;
        EXPECT_TRUE((beside || (element.x >= 0 && element.x <= map.width)) && element.y >= 0 &&
                    element.y <= map.height);
        if (element.kind == MapElement::Kind::Button || element.kind == MapElement::Kind::Light) {
            ++buttonsOf[element.id];
            buttons.push_back(element);
        }
    }
    for (int level = 1; level <= 110; ++level) {
        EXPECT_EQ(buttonsOf[level], 1) << level;
    }
    for (int level = 1000; level <= 1010; ++level) {
        EXPECT_EQ(buttonsOf[level], 1) << level;
    }
    // 110 levels and 11 bonus levels. With each of those ids found once above, this total rules
    // out buttons with other ids.
    EXPECT_EQ(buttons.size(), 121u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            // Buttons are treated as circles that may touch but not overlap: a level button and a
            // bonus one need 20 + 26 = 46 units between their centres.
            const double apart = std::hypot(buttons[i].x - buttons[j].x, buttons[i].y - buttons[j].y);
            EXPECT_GE(apart, radiusOf(buttons[i]) + radiusOf(buttons[j]))
                << buttons[i].id << " " << buttons[j].id;
        }
    }
}

// Climbing the map, the levels come in order: a player scrolls up to the next one.
TEST(ShippedMap, LevelsClimbTheMapInOrder) {
    // Starts below the map's foot, so a first button at y 0 would still count as a climb.
    int lastY = -1;
    int lastLevel = 0;
    // Follows the order of the elements in the file, so the buttons must be listed from 1 to 110
    // as well as placed that way; lights are passed over. Looping over a member of the returned
    // map keeps the whole temporary map alive until the loop ends.
    for (const MapElement& element : shippedMap().elements) {
        if (element.kind == MapElement::Kind::Button) {
            EXPECT_EQ(element.id, lastLevel + 1);
            EXPECT_GT(element.y, lastY) << element.id;
            lastLevel = element.id;
            lastY = element.y;
        }
    }
    EXPECT_EQ(lastLevel, 110);
}

}  // namespace
