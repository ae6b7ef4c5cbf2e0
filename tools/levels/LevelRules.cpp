/*
 * Checks one level file's XML against the rules a shipped level must keep and returns the problems
 * as text lines. LevelReview first reads the root and its children into fields, then runs the
 * checks that need the whole level: rows, limit, cells and goals. Most problems are collected
 * without stopping, so one run shows many at once; only malformed XML or a wrong root ends it
 * early. TutorialRules and SettleRules run last, and only on a level with no problem so far.
 */
#include "LevelRules.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

#include "SettleRules.h"
#include "TutorialRules.h"
#include "board/LevelFileLimits.h"

namespace {

using namespace LevelFileLimits;

// These two lists run in parallel: readChild finds a goal by name and takes the letter at the same
// index, so "blue" at index 2 means 'B'. Change them together.
constexpr const char* kColourLetters = "RYBGOV";
constexpr const char* kGoalColours[] = {"red", "yellow", "blue", "green", "orange", "violet"};

std::string cellName(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

/// A whole number written as digits with an optional sign, nothing else (stricter than the
/// game's atoi-like reading, so "12moves" is caught before it ships as 12).
std::optional<int> strictNumber(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    const char* p = text;
    if (*p == '-' || *p == '+') {
        ++p;
    }
    // Nine digits at most keep the value below 1000000000, which fits an int, so the atoi call
    // below cannot overflow. A sign without digits is refused here as well.
    if (*p == '\0' || std::strlen(p) > 9) {
        return std::nullopt;
    }
    for (const char* q = p; *q != '\0'; ++q) {
        if (*q < '0' || *q > '9') {
            return std::nullopt;
        }
    }
    return std::atoi(text);
}

/// What one level file says, gathered while its elements are checked one by one.
class LevelReview {
public:
    explicit LevelReview(std::string path) : path_(std::move(path)) {}

    // The fields gather state and are not reset, so one object serves one file and one call.
    std::vector<std::string> run(const std::string& text) {
        // Spaces in a row stand for holes, so the parser must not collapse them; otherwise the
        // nine-character count and the columns would be wrong.
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
            problem(std::string("not well-formed XML: ") + document.ErrorStr());
            return problems_;
        }
        const tinyxml2::XMLElement* root = document.RootElement();
        if (root == nullptr || std::strcmp(root->Name(), "level") != 0) {
            problem(std::string("the root element must be <level>, found ") +
                    (root ? "<" + std::string(root->Name()) + ">" : "none"));
            return problems_;
        }
        // The root has to be read before the children: colour goals and fixed rows are checked
        // against its colours and its fill.
        readRoot(*root);
        for (const auto* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
            readChild(*child);
        }
        // These run after all children are read, because a placed cell may stand before the row it
        // refers to. checkCells must precede checkGoals, which uses its counts of frozen, blocked
        // and radioactive cells and its note of a placed super.
        checkRows();
        checkLimit();
        checkCells();
        checkGoals();
        // The level number comes from the file name, so this rule applies only to a file called
        // 1.xml.
        if (LevelRules::levelNumberOf(path_) == 1 && !fixedFill_) {
            problem("tutorial: level 1 must be fill=\"fixed\", so its first swap is the one shown");
        }
        if (problems_.empty() && LevelRules::levelNumberOf(path_) == 1) {
            for (const std::string& line : TutorialRules::check(path_, text)) {
                problem(line);
            }
        }
        // The list is tested again here, so a tutorial problem found just above also skips the
        // settle check.
        if (problems_.empty()) {
            for (const std::string& line : SettleRules::check(path_, text)) {
                problem(line);
            }
        }
        return problems_;
    }

private:
    struct PlacedCell {
        std::string element;
        int x;
        int y;
    };

    void problem(const std::string& what) { problems_.push_back(path_ + ": " + what); }

    // Reports a missing or malformed attribute itself and returns nothing, so callers can skip the
    // value without adding a message.
    std::optional<int> number(const tinyxml2::XMLElement& element, const char* name) {
        const char* text = element.Attribute(name);
        const std::string where = "<" + std::string(element.Name()) + ">";
        if (text == nullptr) {
            problem(where + " missing attribute \"" + name + "\"");
            return std::nullopt;
        }
        const auto value = strictNumber(text);
        if (!value) {
            problem(where + " attribute \"" + name + "\" is not a whole number: \"" + text + "\"");
        }
        return value;
    }

    /// A count that must lie in a range, with the element named in the message.
    std::optional<int> count(const tinyxml2::XMLElement& element, const char* name, int low, int high) {
        // A value outside the range is reported and dropped, so a field filled through this method
        // holds either a value in range or nothing. Both ends are allowed.
        const auto value = number(element, name);
        if (value && (*value < low || *value > high)) {
            problem("<" + std::string(element.Name()) + "> " + name + " " + std::to_string(*value) +
                    " is outside " + std::to_string(low) + "-" + std::to_string(high));
            return std::nullopt;
        }
        return value;
    }

    void readRoot(const tinyxml2::XMLElement& root) {
        const char* colors = root.Attribute("colors");
        if (colors == nullptr) {
            problem("<level> missing attribute \"colors\"");
        } else {
            colors_ = colors;
            for (const char letter : colors_) {
                if (std::strchr(kColourLetters, letter) == nullptr) {
                    problem(std::string("colors \"") + colors + "\" has a letter that is not a colour: '" +
                            letter + "'");
                    break;
                }
                distinctColours_.insert(letter);
            }
            // Repeated letters are allowed and count once: "RRYBG" has five letters but four
            // distinct colours, which is enough.
            if (distinctColours_.size() < 4 || distinctColours_.size() > 6) {
                problem("colors \"" + colors_ + "\" has " + std::to_string(distinctColours_.size()) +
                        " distinct colours; levels use 4 to 6");
            }
        }
        rootScore_ = count(root, "score", 1, kMaxScore);
        const char* fill = root.Attribute("fill");
        // Only the exact word "fixed" counts. An absent attribute means a random fill; another
        // value is reported and then treated as not fixed.
        fixedFill_ = fill != nullptr && std::strcmp(fill, "fixed") == 0;
        if (fill != nullptr && !fixedFill_) {
            problem(std::string("fill \"") + fill + "\" is not \"fixed\" (leave it out for a random fill)");
        }
    }

    void readChild(const tinyxml2::XMLElement& element) {
        const std::string name = element.Name();
        if (name == "r") {
            readRow(element);
        } else if (name == "level") {
            childScore_ = count(element, "score", 1, kMaxScore);
        } else if (name == "moves") {
            moves_ = count(element, "count", 1, kMaxMoves);
        } else if (name == "time") {
            seconds_ = count(element, "seconds", 10, kMaxSeconds);
        } else if (name == "super" && element.Attribute("count") != nullptr) {
            // An element <super> with a count is a goal, and without one it places a potion. This
            // branch must stay ahead of the placing branch, which would otherwise ask the goal for
            // x and y.
            superGoal_ = count(element, "count", 1, kMaxSuperGoal);
            ++goalKinds_;
        } else if (name == "bomb" || name == "zap" || name == "super" || name == "frozen" ||
                   name == "radioactive") {
            place(element);
        } else if (name == "blocked") {
            // The blocker's level is checked only when its cell was accepted.
            if (place(element)) {
                count(element, "level", 1, kMaxBlockerLevel);
            }
        } else if (name == "empty") {
            count(element, "probability", 0, kMaxEmptyProbability);
        } else if (name == "poison") {
            // goalKinds_ rises even when the count is refused, so a goal with a bad number is not
            // also reported as a missing goal.
            poisonGoal_ = count(element, "count", 1, kMaxPoisonGoal);
            ++goalKinds_;
        } else if (const auto* colour = std::find_if(std::begin(kGoalColours), std::end(kGoalColours),
                                                     [&](const char* c) { return name == c; });
                   colour != std::end(kGoalColours)) {
            const char letter = kColourLetters[colour - std::begin(kGoalColours)];
            // The colour is looked up only when the count is valid. A goal for a colour that is
            // not in play would otherwise pass with a correct number.
            if (count(element, "count", 1, kMaxColourGoal) && distinctColours_.count(letter) == 0) {
                problem("<" + name + "> goal: " + name + " is not among the colours \"" + colors_ + "\"");
            }
            ++goalKinds_;
        } else {
            problem("unknown element <" + name + "> (the game would skip it)");
        }
    }

    void readRow(const tinyxml2::XMLElement& element) {
        const auto n = count(element, "n", 1, 9);
        if (!n) {
            return;
        }
        if (!rows_[static_cast<size_t>(*n)].empty()) {
            problem("<r n=\"" + std::to_string(*n) + "\"> appears twice");
        }
        const std::string text = element.GetText() ? element.GetText() : "";
        // A text of the wrong length is not stored, so each entry of rows_ is either empty or
        // exactly nine characters. code() depends on this, and checkRows reports the row as
        // missing if nothing else fills it.
        if (text.size() != 9) {
            problem("<r n=\"" + std::to_string(*n) + "\"> has " + std::to_string(text.size()) +
                    " characters, not 9: \"" + text + "\"");
            return;
        }
        // The row is stored before its characters are checked, so the later checks still see the
        // board when one character is wrong.
        rows_[static_cast<size_t>(*n)] = text;
        for (const char c : text) {
            if (c != ' ' && c != 'X' && c != 'E' && std::strchr(kColourLetters, c) == nullptr) {
                problem("<r n=\"" + std::to_string(*n) + "\"> has an unknown cell character '" + c + "'");
                return;
            }
            // Only a fixed board is held to the colours in play here; 'X', 'E' and holes are not
            // colours and pass.
            if (fixedFill_ && std::strchr(kColourLetters, c) != nullptr && distinctColours_.count(c) == 0) {
                problem("<r n=\"" + std::to_string(*n) + "\"> places '" + c +
                        "' on a fixed board, a colour not in play");
                return;
            }
        }
    }

    // Returns true only when the cell was recorded. Both coordinates are read before the test, so
    // an element lacking x and y gets two messages. Entries in placed_ therefore lie within 1-9
    // and can go to code() directly.
    bool place(const tinyxml2::XMLElement& element) {
        const auto x = number(element, "x");
        const auto y = number(element, "y");
        if (!x || !y) {
            return false;
        }
        if (*x < 1 || *x > 9 || *y < 1 || *y > 9) {
            problem("<" + std::string(element.Name()) + "> cell " + cellName(*x, *y) + " is outside 1-9");
            return false;
        }
        placed_.push_back({element.Name(), *x, *y});
        return true;
    }

    // Coordinates start at 1: code(3, 2) is the third character of row 2. A row that was not
    // stored reads as nine holes, so the checks need no special case for it.
    char code(int x, int y) const {
        const std::string& row = rows_[static_cast<size_t>(y)];
        return row.size() == 9 ? row[static_cast<size_t>(x - 1)] : ' ';
    }

    void checkRows() {
        for (int y = 1; y <= 9; ++y) {
            if (rows_[static_cast<size_t>(y)].empty()) {
                problem("row " + std::to_string(y) + " (<r n=\"" + std::to_string(y) + "\">) is missing");
            }
        }
    }

    void checkLimit() {
        if (!moves_ && !seconds_) {
            problem("no limit: give <moves count> or <time seconds>");
        } else if (moves_ && seconds_) {
            problem("both <moves> and <time>: a level has one limit");
        }
        // The two scores are compared only when both are present and in range. A child score that
        // was refused counts as absent and falls to the branch below.
        if (rootScore_ && childScore_ && *rootScore_ != *childScore_) {
            problem("<level score=\"" + std::to_string(*childScore_) + "\"> differs from the root's score " +
                    std::to_string(*rootScore_));
        } else if (!childScore_) {
            problem("no <level score> child (the start popup reads the three-star target from it)");
        }
    }

    void checkCells() {
        // Keyed by element and cell, so only the same element twice on a cell is a duplicate; a
        // frozen cell may also hold a bomb.
        std::set<std::pair<std::string, std::pair<int, int>>> seen;
        std::set<std::pair<int, int>> frozenOrBlocked, radioactive, powers;
        for (const PlacedCell& cell : placed_) {
            const std::string where = "<" + cell.element + "> cell " + cellName(cell.x, cell.y);
            const char c = code(cell.x, cell.y);
            if (!seen.insert({cell.element, {cell.x, cell.y}}).second) {
                // A second frozen or blocked entry asks for a thaw the cell can give only once.
                problem(where + " is listed twice");
            }
            // An element on a hole is left out of the counts below, so it cannot stand in for a
            // real goal.
            if (c == ' ') {
                problem(where + " is a hole");
                continue;
            }
            if (cell.element == "frozen" || cell.element == "blocked") {
                frozenOrBlocked.insert({cell.x, cell.y});
                if (cell.element == "frozen") {
                    ++frozenCells_;
                } else {
                    ++blockedCells_;
                }
            } else if (cell.element == "radioactive") {
                radioactive.insert({cell.x, cell.y});
            } else {
                // Only bomb, zap and super get this far, and each turns an ordinary colour potion
                // into a power potion, so the cell must hold a colour.
                if (c == 'X' || c == 'E') {
                    problem(where + " holds '" + std::string(1, c) + "', not a colour potion");
                }
                // Keyed by cell alone, unlike the duplicate test above, so a bomb and a zap on the
                // same cell clash.
                if (!powers.insert({cell.x, cell.y}).second) {
                    problem(where + " already holds a power potion");
                }
                superPlaced_ = superPlaced_ || cell.element == "super";
            }
        }
        // Waits until the loop has seen all placed cells, because the conflicting entries may be
        // listed in either order.
        for (const auto& [x, y] : radioactive) {
            if (frozenOrBlocked.count({x, y}) != 0) {
                problem("radioactive cell " + cellName(x, y) + " is also frozen or blocked");
            }
        }
        radioactiveCells_ = static_cast<int>(radioactive.size());
    }

    // Scans row a and column a in one pass; a hole sets the run back to zero. In the row "RR RRRRR
    // " the count goes 1, 2, 0, then 1 to 5, so the answer is true at the eighth cell. Cells that
    // are not holes count whatever they hold.
    bool hasStraightRunOfFive() const {
        for (int a = 1; a <= 9; ++a) {
            int across = 0, up = 0;
            for (int b = 1; b <= 9; ++b) {
                across = code(b, a) == ' ' ? 0 : across + 1;
                up = code(a, b) == ' ' ? 0 : up + 1;
                if (across >= 5 || up >= 5) {
                    return true;
                }
            }
        }
        return false;
    }

    void checkGoals() {
        // Each kind adds one however many cells it has. A red goal with 12 frozen and 2
        // radioactive cells makes three kinds, which is the limit; a poison goal on top would be
        // one too many.
        goalKinds_ += (frozenCells_ > 0) + (blockedCells_ > 0) + (radioactiveCells_ > 0);
        if (goalKinds_ == 0) {
            problem("no goal: the level would be won before the first move");
        } else if (goalKinds_ > 3) {
            problem(std::to_string(goalKinds_) +
                    " goal kinds (radioactive potions count, as on the start popup); at most 3");
        }
        if (poisonGoal_) {
            int poisons = 0;
            for (int y = 1; y <= 9; ++y) {
                poisons += static_cast<int>(std::count(rows_[static_cast<size_t>(y)].begin(),
                                                       rows_[static_cast<size_t>(y)].end(), 'X'));
            }
            // More poisons drop in only after one has been brought down.
            if (poisons == 0) {
                problem("poison goal needs a poison (X) on the starting board");
            }
            for (int x = 1; x <= 9; ++x) {
                bool columnUsed = false;
                for (int y = 1; y <= 9; ++y) {
                    // A column made only of holes is skipped, since nothing can drop into it. Row
                    // 1 is the bottom, so the test below asks whether a column in use has a cell
                    // where a poison can arrive.
                    columnUsed = columnUsed || code(x, y) != ' ';
                }
                // A poison dropping into this column would rest above the hole for ever.
                if (columnUsed && code(x, 1) == ' ') {
                    problem("poison goal: column " + std::to_string(x) + " has no bottom cell " +
                            cellName(x, 1) + " for a poison to reach");
                }
            }
        }
        // Five cells in a line without a hole are taken as room to make a super potion; without
        // that, one must already be placed on the board.
        if (superGoal_ && !superPlaced_ && !hasStraightRunOfFive()) {
            problem("super goal needs a placed super potion or a straight run of five cells");
        }
    }

    std::string path_;
    std::vector<std::string> problems_;
    std::string colors_;
    std::set<char> distinctColours_;
    bool fixedFill_ = false;
    // Empty means that the element or attribute was absent or that its value was refused; the
    // message was added while reading.
    std::optional<int> rootScore_, childScore_, moves_, seconds_, superGoal_, poisonGoal_;
    // Indexed by row number 1 to 9; entry 0 stays unused.
    std::array<std::string, 10> rows_;
    std::vector<PlacedCell> placed_;
    int goalKinds_ = 0;
    int frozenCells_ = 0;
    int blockedCells_ = 0;
    int radioactiveCells_ = 0;
    bool superPlaced_ = false;
};

}  // namespace

namespace LevelRules {

std::optional<int> levelNumberOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Five to twelve characters leave one to eight digits before ".xml", so stoi below cannot
    // overflow. "levels/12.xml" gives 12, while "012.xml" and "a1.xml" give nothing.
    if (name.size() < 5 || name.size() > 12 || name.substr(name.size() - 4) != ".xml") {
        return std::nullopt;
    }
    const std::string stem = name.substr(0, name.size() - 4);
    if (stem.find_first_not_of("0123456789") != std::string::npos || stem[0] == '0') {
        return std::nullopt;
    }
    return std::stoi(stem);
}

std::vector<std::string> check(const std::string& path, const std::string& text) {
    // A new LevelReview for each file keeps the findings of one level out of the next.
    return LevelReview(path).run(text);
}

// Returns 110 + 11 = 121 numbers in ascending order. expandLevelInputs looks for exactly these in
// a folder, so a new level has to be added here to be checked that way.
std::vector<int> shippedLevelNumbers() {
    std::vector<int> numbers;
    for (int n = 1; n <= 110; ++n) {
        numbers.push_back(n);
    }
    for (int n = 1000; n <= 1010; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace LevelRules
