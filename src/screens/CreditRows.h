#pragma once

#include <string>
#include <vector>

/// One row of the credits: three lines and the web page a tap opens (none when empty).
struct CreditRow {
    std::string title;
    std::string second;
    std::string third;
    std::string link;
};

/// Who made what in this game, in order: the game, its drawing library, the sound effects, the
/// four music tracks, the font and the libraries it is built on, each leading to its own site.
/// The game's rows lead to its web site (siteUrl); without one they name the credits file shipped
/// with the game and lead nowhere.
std::vector<CreditRow> creditRows(const std::string& siteUrl);
