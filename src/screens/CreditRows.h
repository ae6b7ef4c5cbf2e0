#pragma once

#include <string>
#include <vector>

/// One row of the credits: three lines and the web page a tap opens.
struct CreditRow {
    std::string title;
    std::string second;
    std::string third;
    std::string link;
};

/// Who made what in this game, in order: the game, its engine layer, the sound effects, the
/// four music tracks and the font. The game's rows lead to its web site (siteUrl).
std::vector<CreditRow> creditRows(const std::string& siteUrl);
