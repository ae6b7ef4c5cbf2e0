/*
 * Turns the text of a level file into a plain summary of its goals, without building a board. read
 * parses the XML and passes each direct child of the root to readElement, which recognises it by
 * name and fills in the matching fields. Unknown elements are ignored, and absent ones leave their
 * defaults.
 */
#include "map/LevelGoalPreview.h"

#include <tinyxml2.h>

#include <cstring>

#include "platform/Log.h"

namespace {

// The position is also the index into goalCounts, so the order must match Count from kRed to
// kPoison, and the loop bound in readElement must match the length.
const char* const kCountedElements[] = {"red", "yellow", "blue", "green", "orange", "violet", "poison"};

int countOf(const tinyxml2::XMLElement& element) {
    return element.IntAttribute("count", 0);
}

// A kind of goal seen for the first time counts once, however many of its elements follow.
void firstOfKind(bool& seen, int& kinds) {
    if (!seen) {
        seen = true;
        ++kinds;
    }
}

void readElement(const tinyxml2::XMLElement& element, LevelGoalPreview& goals) {
    const char* name = element.Name();
    for (int index = 0; index < 7; ++index) {
        if (std::strcmp(name, kCountedElements[index]) == 0) {
            goals.goalCounts[index] = countOf(element);
            ++goals.goalKindCount;
            return;
        }
    }
    if (std::strcmp(name, "level") == 0) {
        goals.targetScore = element.IntAttribute("score", 0);
    } else if (std::strcmp(name, "moves") == 0) {
        goals.goalCounts[LevelGoalPreview::kMoves] = countOf(element);
    } else if (std::strcmp(name, "frozen") == 0) {
        // Each element stands for one cell: three of them give a count of 3 but add one kind.
        if (goals.goalCounts[LevelGoalPreview::kFrozen]++ == 0) {
            ++goals.goalKindCount;
        }
    } else if (std::strcmp(name, "blocked") == 0) {
        firstOfKind(goals.hasBlockedGoal, goals.goalKindCount);
        ++goals.blockedCount;
    } else if (std::strcmp(name, "radioactive") == 0) {
        firstOfKind(goals.hasRadioactiveGoal, goals.goalKindCount);
    } else if (std::strcmp(name, "super") == 0) {
        // A missing count reads as 0, so such an element sets no flag and adds no kind.
        if (countOf(element) >= 1) {
            firstOfKind(goals.hasSuperGoal, goals.goalKindCount);
            goals.superCount = countOf(element);
        }
    } else if (std::strcmp(name, "time") == 0) {
        goals.isTimedLevel = true;
        goals.seconds = element.IntAttribute("seconds", 0);
    }
}

}  // namespace

LevelGoalPreview LevelGoalPreview::read(const std::string& text) {
    LevelGoalPreview goals;
    tinyxml2::XMLDocument document;
    // A parse error and a document without a root element both end in null, and the caller gets
    // the zero defaults.
    const tinyxml2::XMLElement* root = document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS
                                           ? document.FirstChildElement()
                                           : nullptr;
    if (!root) {
        Log::print("Level preview: the level file could not be read");
        return goals;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        readElement(*element, goals);
    }
    return goals;
}
