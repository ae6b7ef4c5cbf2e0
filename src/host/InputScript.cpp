/*
 * Parses a script of timed commands, one per line, into a list in time order. Each line goes
 * through the same steps: cut the comment, read the time, look up the command word, then let
 * readArguments check and store what follows. Each step reports a problem as text, and the first
 * problem ends the parse with an error and no commands, so a caller never gets half a script.
 */
#include "host/InputScript.h"

#include <cmath>
#include <map>
#include <sstream>

#include "host/CommandLine.h"

namespace {

using Kind = ScriptCommand::Kind;

// Built on the first call and shared after that. A new command needs an entry here, and a branch
// in readArguments if it takes arguments; without the branch, anything after its name is refused
// as unexpected.
const std::map<std::string, Kind>& commandNames() {
    static const std::map<std::string, Kind> names{{"tap", Kind::Tap},
                                                   {"down", Kind::Down},
                                                   {"move", Kind::Move},
                                                   {"up", Kind::Up},
                                                   {"click", Kind::Click},
                                                   {"wheel", Kind::Wheel},
                                                   {"key", Kind::Key},
                                                   {"type", Kind::Type},
                                                   {"answer", Kind::Answer},
                                                   {"rotate", Kind::Rotate},
                                                   {"size", Kind::Size},
                                                   {"background", Kind::Background},
                                                   {"foreground", Kind::Foreground},
                                                   {"focus-lost", Kind::FocusLost},
                                                   {"focus-gained", Kind::FocusGained},
                                                   {"close", Kind::Close},
                                                   {"screenshot", Kind::Screenshot},
                                                   {"dump-tree", Kind::DumpTree},
                                                   {"quit", Kind::Quit}};
    return names;
}

using Key = ScriptCommand::ScriptKey;

const std::map<std::string, Key>& keyNames() {
    static const std::map<std::string, Key> names{
        {"back", Key::Back},   {"escape", Key::Escape}, {"enter", Key::Enter},
        {"space", Key::Space}, {"left", Key::Left},     {"right", Key::Right},
        {"up", Key::Up},       {"down", Key::Down},     {"f11", Key::F11}};
    return names;
}

// A run is a test or a demo: a time past a day is a slip (1e308), and a run waiting for it would
// never end.
constexpr double kLatestTime = 86400.0;

// What a message echoes of the script stays readable: a word of a megabyte is cut short.
constexpr size_t kMaxEchoed = 40;

std::string quoted(const std::string& word) {
    // A word of 40 characters is echoed whole; one of 41 shows its first 40 and three dots.
    return "'" + (word.size() > kMaxEchoed ? word.substr(0, kMaxEchoed) + "..." : word) + "'";
}

bool isPointed(Kind kind) {
    return kind == Kind::Tap || kind == Kind::Down || kind == Kind::Move || kind == Kind::Up ||
           kind == Kind::Click;
}

// Reads what follows the command word; returns an error text, empty when the arguments fit.
std::string readArguments(std::istringstream& words, ScriptCommand& command) {
    if (isPointed(command.kind)) {
        if (!(words >> command.x >> command.y) || !std::isfinite(command.x) || !std::isfinite(command.y)) {
            return "expected X Y after the command";
        }
    } else if (command.kind == Kind::Wheel) {
        if (!(words >> command.steps) || !std::isfinite(command.steps)) {
            return "wheel needs a number of steps";
        }
    } else if (command.kind == Kind::Key) {
        std::string key;
        if (!(words >> key) || !keyNames().count(key)) {
            std::string known;
            // The map is sorted by name, so the message lists the keys alphabetically, starting
            // with back, down, enter.
            for (const auto& [name, value] : keyNames()) {
                known += (known.empty() ? "" : ", ") + name;
            }
            return "key is one of " + known;
        }
        command.key = keyNames().at(key);
    } else if (command.kind == Kind::Type) {
        // The text is the rest of the line, spaces within it included.
        words.get();
        // The get above drops only the single separator after the command word, so further leading
        // spaces belong to the text. With nothing after the word, the text stays empty and is
        // refused below.
        std::getline(words, command.text);
        if (command.text.empty()) {
            return "type needs the text to type";
        }
        // Returns early because the whole line is used up; the check for extra words is for the
        // other commands.
        return "";
    } else if (command.kind == Kind::Answer) {
        std::string answer;
        if (!(words >> answer) || (answer != "yes" && answer != "no")) {
            return "answer is 'yes' or 'no'";
        }
        command.answerYes = answer == "yes";
    } else if (command.kind == Kind::Size) {
        std::string size;
        if (!(words >> size) || !parseWindowSize(size, command.width, command.height)) {
            return "size is WIDTHxHEIGHT in whole pixels";
        }
    } else if (command.kind == Kind::Screenshot || command.kind == Kind::DumpTree) {
        // The name is read as one word, so a file name with a space in it fails as an unexpected
        // extra word.
        if (!(words >> command.file)) {
            return command.kind == Kind::Screenshot ? "screenshot needs a file name"
                                                    : "dump-tree needs a file name";
        }
    }
    // Commands without arguments, such as rotate or quit, come straight here. For the others this
    // catches leftovers: "tap 10 20 30" gives "unexpected '30'".
    std::string extra;
    return words >> extra ? "unexpected " + quoted(extra) : "";
}

}  // namespace

InputScript parseInputScript(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double lastTime = 0.0;
    while (std::getline(lines, line)) {
        ++number;
        // Everything from the first # is dropped before parsing, even inside the text of a type
        // command. Without a #, find returns npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        if (!(words >> first)) {
            // Blank and comment-only lines are skipped but were already counted, so error messages
            // match the line numbers in the script.
            continue;
        }
        ScriptCommand command;
        command.line = number;
        std::string name;
        std::istringstream timeText(first);
        std::string problem;
        // The whole word has to be used up by the number: "1.5" reaches the end, while "1.5s"
        // leaves the s behind and is refused.
        if (!(timeText >> command.time) || !timeText.eof() || !std::isfinite(command.time) ||
            command.time < 0) {
            problem = quoted(first) + " is not a time in seconds";
        } else if (command.time > kLatestTime) {
            problem = quoted(first) + " is past a day (86400 seconds)";
        } else if (command.time < lastTime) {
            problem = "time goes back";
        } else if (!(words >> name) || !commandNames().count(name)) {
            // A line with only a time also ends here, with the name still empty in the message.
            problem = "unknown command " + quoted(name);
        } else {
            command.kind = commandNames().at(name);
            problem = readArguments(words, command);
        }
        if (!problem.empty()) {
            // Commands already read from earlier lines are thrown away too, so an error always
            // comes with an empty list.
            script.commands.clear();
            script.error = "line " + std::to_string(number) + ": " + problem;
            return script;
        }
        lastTime = command.time;
        script.commands.push_back(command);
    }
    return script;
}
