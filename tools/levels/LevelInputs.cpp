/*
 * Expands command-line arguments into level files: a folder becomes the shipped levels found in
 * it, with a problem line for each one absent, and anything else is passed on as a file.
 */
#include "LevelInputs.h"

#include <filesystem>

#include "LevelRules.h"

LevelInputs expandLevelInputs(const std::vector<std::string>& arguments) {
    LevelInputs inputs;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // With an error code this returns false instead of throwing, so a path that does not exist
        // is kept as a file and fails when it is read. An empty argument stops here too, which
        // back() below relies on.
        if (!std::filesystem::is_directory(argument, error)) {
            inputs.files.push_back(argument);
            continue;
        }
        const std::string folder = argument.back() == '/' ? argument : argument + "/";
        for (const int number : LevelRules::shippedLevelNumbers()) {
            const std::string path = folder + std::to_string(number) + ".xml";
            if (std::filesystem::is_regular_file(path, error)) {
                inputs.files.push_back(path);
            } else {
                inputs.problems.push_back(
                    path + ": missing (the game asks for every level 1-110 and bonus 1000-1010)");
            }
        }
    }
    return inputs;
}
