/*
 * Loads a level's XML into the board, GameData and the caller's count of goal kinds. The load
 * method fetches the bytes, parses them and hands the root to a LevelBuilder, which takes the
 * root's attributes first and then its children in file order. An ElementReader checks each
 * attribute and logs what it refuses, so one bad element does not stop the rest. Frozen and
 * blocked goals and the goal kinds are added to what is already there, so the caller must start
 * them from zero.
 */
#include "board/LevelFileReader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "board/CGrid.h"
#include "board/LevelFileLimits.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

using namespace LevelFileLimits;

// Places in GameData.levelGoals, equal to the GoalIndex values; the six colours lie between them
// at 1 to 6.
constexpr int kPoisonGoal = 0;
constexpr int kFrozenGoal = 7;
constexpr int kBlockedGoal = 8;
constexpr int kSuperGoal = 9;

/// One element of a level file being read, with the log line a malformed one gets.
class ElementReader {
public:
    ElementReader(const std::string& path, const tinyxml2::XMLElement& element)
        : path_(path), element_(element) {}

    /// An attribute read like atoi; logs and answers nothing when it is missing or not a number.
    std::optional<int> number(const char* name) const {
        const char* text = element_.Attribute(name);
        if (text == nullptr) {
            complain(std::string("missing attribute \"") + name + "\", skipped");
            return std::nullopt;
        }
        // Only the start of the text must be a number: "12abc" reads as 12, while "abc" is logged
        // and skipped.
        const auto value = parseNumber(text);
        if (!value) {
            complain(std::string("attribute \"") + name + "\" is not a number: \"" + text + "\", skipped");
        }
        return value;
    }

    /// A number that must lie from low to high; logs and answers nothing otherwise.
    std::optional<int> count(const char* name, int low, int high) const {
        const auto value = number(name);
        // A missing or unreadable attribute was already logged by number, so only a value out of
        // range is reported here.
        if (value && (*value < low || *value > high)) {
            complain(std::string(name) + " " + std::to_string(*value) + " is outside " + std::to_string(low) +
                     "-" + std::to_string(high) + ", skipped");
            return std::nullopt;
        }
        return value;
    }

    /// A cell from the "x" and "y" attributes; nothing (logged) when missing or off the field.
    std::optional<CCCell> cell() const {
        // Both coordinates are read before either is tested, so an element that lacks both gets
        // two log lines.
        const auto x = number("x");
        const auto y = number("y");
        if (!x || !y) {
            return std::nullopt;
        }
        if (*x < 1 || *x > 9 || *y < 1 || *y > 9) {
            complain("cell (" + std::to_string(*x) + ", " + std::to_string(*y) + ") is outside 1-9, skipped");
            return std::nullopt;
        }
        return CCCell{*x, *y};
    }

    void complain(const std::string& problem) const {
        Log::print("%s: <%s> %s", path_.c_str(), element_.Name(), problem.c_str());
    }

    /// Optional blanks and sign, then digits (anything after them is ignored, as atoi does).
    static std::optional<int> parseNumber(const char* text) {
        while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' ||
               *text == '\v') {
            ++text;
        }
        const bool negative = *text == '-';
        if (*text == '-' || *text == '+') {
            ++text;
        }
        if (*text < '0' || *text > '9') {
            return std::nullopt;
        }
        long long value = 0;
        for (; *text >= '0' && *text <= '9'; ++text) {
            // Holding the value at INT_MAX + 1 keeps a long run of digits from overflowing, yet
            // leaves room for INT_MIN once the sign is applied. "99999999999" ends as 2147483647
            // and "-99999999999" as -2147483648, which the range checks then refuse.
            value = std::min<long long>(value * 10 + (*text - '0'), static_cast<long long>(INT_MAX) + 1);
        }
        value = negative ? -value : value;
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }

private:
    // References only: the path and the element must outlive the reader.
    const std::string& path_;
    const tinyxml2::XMLElement& element_;
};

/// Fills a board from one parsed level document.
class LevelBuilder {
public:
    LevelBuilder(const std::string& path, CGrid& grid, int& goalKinds)
        : path_(path), grid_(grid), goalKinds_(goalKinds) {}

    void build(const tinyxml2::XMLElement& root) {
        // A level without an <empty> element thus gets 0, not the probability of the level loaded
        // before it.
        grid_.setEmptyProbability(0);
        // Under a root of another name the children are still read, but score, colours and fill
        // keep their defaults.
        if (std::strcmp(root.Name(), "level") == 0) {
            readRootAttributes(root);
        }
        for (const auto* child = root.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            readChild(*child);
        }
        // Each frozen or blocked cell has its own element, but goalKinds counts kinds: five frozen
        // cells make a goal of 5 and add one kind.
        goalKinds_ += frozenSeen_ ? 1 : 0;
        goalKinds_ += blockedSeen_ ? 1 : 0;
    }

private:
    void readRootAttributes(const tinyxml2::XMLElement& root) {
        const ElementReader reader(path_, root);
        if (const char* colors = root.Attribute("colors")) {
            grid_.setColors(colors);
        } else {
            reader.complain("missing attribute \"colors\", default colours kept");
        }
        if (const auto score = reader.count("score", 0, kMaxScore)) {
            GameData.targetScore = *score;
            Log::print("level high score: %d", *score);
        }
        const char* fill = root.Attribute("fill");
        // Random filling is the default; only the exact value "fixed" turns it off. It must be
        // known before the rows are read, since readRow passes it on with each cell.
        randomFill_ = fill == nullptr || std::strcmp(fill, "fixed") != 0;
    }

    void readChild(const tinyxml2::XMLElement& element) {
        const std::string name = element.Name();
        const ElementReader reader(path_, element);
        if (name == "r") {
            readRow(element, reader);
        } else if (name == "moves") {
            setIfRead(reader.count("count", 1, kMaxMoves), GameData.movesLeft);
        } else if (name == "time") {
            if (const auto seconds = reader.count("seconds", 1, kMaxSeconds)) {
                // Both fields start equal because LevelResolver works out the remaining time as
                // timeLimit minus the elapsed time.
                GameData.secondsLeft = *seconds;
                GameData.timeLimit = *seconds;
            }
        } else if (name == "super") {
            readSuper(element, reader);
        } else if (name == "bomb" || name == "zap") {
            if (const auto cell = reader.cell()) {
                // Types 2 and 3 are PotionType's bomb and zap. The cell's <r> element must come
                // earlier in the file, because readRow sets its cells back to type 1.
                grid_.cellSetType(*cell, name == "bomb" ? 2 : 3);
            }
        } else if (name == "empty") {
            if (const auto percent = reader.count("probability", 0, kMaxEmptyProbability)) {
                grid_.setEmptyProbability(*percent);
            }
        } else if (name == "frozen") {
            if (const auto cell = reader.cell()) {
                grid_.cellSetFrozen(*cell);
                // The goal is the number of valid <frozen> elements, so a level should name a cell
                // only once.
                ++GameData.levelGoals[kFrozenGoal];
                frozenSeen_ = true;
            }
        } else if (name == "blocked") {
            readBlocked(reader);
        } else if (name == "radioactive") {
            if (const auto cell = reader.cell()) {
                grid_.cellSetRadioactive(*cell);
            }
        } else if (name == "poison") {
            if (const auto count = reader.count("count", 0, kMaxPoisonGoal)) {
                GameData.levelGoals[kPoisonGoal] = *count;
                // A poison count of 0 is stored but is not a goal kind.
                goalKinds_ += *count != 0 ? 1 : 0;
            }
        } else {
            // Names not handled above end here; one that is no colour either is ignored without a
            // log line.
            readColorGoal(name, reader);
        }
    }

    void readRow(const tinyxml2::XMLElement& element, const ElementReader& reader) {
        const auto row = reader.number("n");
        if (!row) {
            return;
        }
        if (*row < 1 || *row > 9) {
            reader.complain("row " + std::to_string(*row) + " is outside 1-9, skipped");
            return;
        }
        // In the whitespace mode used by load, tinyxml2 gives no text for an element of blanks
        // alone, so a row made only of holes arrives as null and is restored here.
        std::string text = element.GetText() != nullptr ? element.GetText() : "         ";
        if (text.size() < 9) {
            reader.complain("row text \"" + text + "\" is shorter than nine characters, padded with holes");
            text.resize(9, ' ');
        }
        // Column 1 is the first character; characters past the ninth are ignored.
        for (int column = 1; column <= 9; ++column) {
            const CCCell cell{column, *row};
            grid_.cellSetCode(cell, text[static_cast<size_t>(column - 1)], randomFill_);
            // Resets the type to normal, so elements that give a cell a special type have to
            // follow its row.
            grid_.cellSetType(cell, 1);
        }
    }

    void readSuper(const tinyxml2::XMLElement& element, const ElementReader& reader) {
        // The element has two forms: with "count" it sets the goal for super potions, without it
        // "x" and "y" place one on the board.
        if (element.Attribute("count") != nullptr) {
            if (const auto count = reader.count("count", 0, kMaxSuperGoal)) {
                GameData.levelGoals[kSuperGoal] = *count;
                ++goalKinds_;
            }
        } else if (const auto cell = reader.cell()) {
            // LevelResolver::start later looks for type 4 and gives those cells the super code.
            grid_.cellSetType(*cell, 4);
        }
    }

    void readBlocked(const ElementReader& reader) {
        const auto cell = reader.cell();
        // A blocker of no hits could never be cleared, and a goal would wait for it forever.
        const auto level = reader.count("level", 1, kMaxBlockerLevel);
        // Cell and level have both been read by now, so each problem is logged; the goal must not
        // grow for a blocker that is not placed.
        if (!cell || !level) {
            return;
        }
        grid_.cellSetBlocked(*cell, *level);
        ++GameData.levelGoals[kBlockedGoal];
        blockedSeen_ = true;
    }

    void readColorGoal(const std::string& name, const ElementReader& reader) {
        // The order must follow the goal indices, as position i fills levelGoals[i + 1]: "red"
        // goes to 1, "violet" to 6.
        static const char* const kColorNames[] = {"red", "yellow", "blue", "green", "orange", "violet"};
        for (int i = 0; i < 6; ++i) {
            if (name == kColorNames[i]) {
                if (const auto count = reader.count("count", 0, kMaxColourGoal)) {
                    GameData.levelGoals[i + 1] = *count;
                    ++goalKinds_;
                }
                return;
            }
        }
    }

    static void setIfRead(std::optional<int> value, int& field) {
        // A refused value leaves the field as the caller set it.
        if (value) {
            field = *value;
        }
    }

    const std::string& path_;
    CGrid& grid_;
    int& goalKinds_;
    bool randomFill_ = true;
    bool frozenSeen_ = false;
    bool blockedSeen_ = false;
};

}  // namespace

LevelFileReader::LevelFileReader() : readFile_(&LevelFileReader::readFromDisk) {}

LevelFileReader::LevelFileReader(FileReader readFile) : readFile_(std::move(readFile)) {}

std::optional<std::string> LevelFileReader::readFromDisk(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    // An empty file gives an empty string, not nullopt, and is then refused by Parse as an empty
    // document.
    return content.str();
}

bool LevelFileReader::load(const std::string& path, CGrid& grid, int& goalKinds) const {
    // Calling an empty std::function would throw, so a reader without one is treated as a file
    // that cannot be read.
    const auto bytes = readFile_ ? readFile_(path) : std::nullopt;
    if (!bytes) {
        Log::print("Unable to read level file %s", path.c_str());
        return false;
    }
    // Whitespace must be preserved, because blanks in a row's text are holes and collapsing them
    // would shift the columns.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS) {
        Log::print("Unable to parse level file %s: %s", path.c_str(), document.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // A document holding only a comment, for example, parses without a root; it counts as loaded
    // and changes nothing.
    if (root == nullptr) {
        return true;
    }
    LevelBuilder(path, grid, goalKinds).build(*root);
    return true;
}
