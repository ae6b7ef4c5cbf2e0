#pragma once

#include <string>
#include <vector>

/// A level's refills must let its board settle. With colours so lopsided that new potions keep
/// standing in lines ("RRRRRRRRRRRRRRRRRRRRYBGO"), every move would cascade until the board's
/// resolver gives up, and the level could never be played.
///
/// How it is decided: the level is played by the random bot, a few games of a few moves with
/// fixed seeds, on the game's own board. The longest cascade the bots meet on the shipped
/// levels takes under 200 steps, and the resolver gives a move up after 20,000; a level where
/// even one start or move is given up is refused.
namespace SettleRules {

/// Problems of a level's text (already known to be a well-formed level), as "problem" without path.
std::vector<std::string> check(const std::string& path, const std::string& text);

}  // namespace SettleRules
