#include "host/InputScript.h"

#include <cmath>
#include <map>
#include <sstream>

#include "host/CommandLine.h"

namespace {

using Kind = ScriptCommand::Kind;

const std::map<std::string, Kind>& commandNames() {
    static const std::map<std::string, Kind> names{{"tap", Kind::Tap},
                                                   {"down", Kind::Down},
                                                   {"move", Kind::Move},
                                                   {"up", Kind::Up},
                                                   {"key", Kind::KeyBack},
                                                   {"answer", Kind::Answer},
                                                   {"rotate", Kind::Rotate},
                                                   {"size", Kind::Size},
                                                   {"background", Kind::Background},
                                                   {"foreground", Kind::Foreground},
                                                   {"screenshot", Kind::Screenshot},
                                                   {"dump-tree", Kind::DumpTree},
                                                   {"quit", Kind::Quit}};
    return names;
}

// What a message echoes of the script stays readable: a word of a megabyte is cut short.
constexpr size_t kMaxEchoed = 40;

std::string quoted(const std::string& word) {
    return "'" + (word.size() > kMaxEchoed ? word.substr(0, kMaxEchoed) + "..." : word) + "'";
}

bool isTouch(Kind kind) {
    return kind == Kind::Tap || kind == Kind::Down || kind == Kind::Move || kind == Kind::Up;
}

// Reads what follows the command word; returns an error text, empty when the arguments fit.
std::string readArguments(std::istringstream& words, ScriptCommand& command) {
    if (isTouch(command.kind)) {
        if (!(words >> command.x >> command.y) || !std::isfinite(command.x) || !std::isfinite(command.y)) {
            return "expected X Y after the command";
        }
    } else if (command.kind == Kind::KeyBack) {
        std::string key;
        if (!(words >> key) || key != "back") {
            return "the only key is 'back'";
        }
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
        if (!(words >> command.file)) {
            return command.kind == Kind::Screenshot ? "screenshot needs a file name" : "dump-tree needs a file name";
        }
    }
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
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        ScriptCommand command;
        command.line = number;
        std::string name;
        std::istringstream timeText(first);
        std::string problem;
        if (!(timeText >> command.time) || !timeText.eof() || !std::isfinite(command.time) ||
            command.time < 0) {
            problem = quoted(first) + " is not a time in seconds";
        } else if (command.time < lastTime) {
            problem = "time goes back";
        } else if (!(words >> name) || !commandNames().count(name)) {
            problem = "unknown command " + quoted(name);
        } else {
            command.kind = commandNames().at(name);
            problem = readArguments(words, command);
        }
        if (!problem.empty()) {
            script.commands.clear();
            script.error = "line " + std::to_string(number) + ": " + problem;
            return script;
        }
        lastTime = command.time;
        script.commands.push_back(command);
    }
    return script;
}
