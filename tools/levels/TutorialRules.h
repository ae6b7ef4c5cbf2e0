#pragma once

#include <string>
#include <vector>

/// Level 1 plays its first swap for the player: (4, 5) with (5, 5). Its board is written as it is
/// shown ("fixed"), starts with no line and a move, and that swap must stand a vertical line of
/// three in column 5 on the lit cells (5, 4), (5, 5), (5, 6).
namespace TutorialRules {

/// Problems of the tutorial level's text (already known to parse), as "problem" without path.
std::vector<std::string> check(const std::string& path, const std::string& text);

}  // namespace TutorialRules
