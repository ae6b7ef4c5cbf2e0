/*
 * Turns measured level rows into text: a markdown table, a summary by decade, an SVG plot, the
 * full report and JSON lines. Nothing is measured or written to disk here; the functions build and
 * return strings. balanceReport joins the prose with curveSummary and balanceTable and refers to
 * the plot only by file name, so the caller has to save the output of difficultySvg under that
 * name. A number from 1000 up counts as a bonus level throughout, and inBand() decides what is
 * flagged in the table, the summary and the plot.
 */
#include "BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "board/JsonLine.h"

namespace {

// Rounds through printf, so fixed(12.34, 1) gives "12.3". The buffer holds 31 characters and
// snprintf cuts longer text instead of writing past it, which is ample for the percentages and
// pixel positions used here.
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string limitText(const LevelDescription& description) {
    return std::to_string(description.limit) + (description.timed ? " s" : " moves");
}

/// The decade a level belongs to: "1-10" ... "101-110", or "bonus".
std::string groupOf(int number) {
    if (number >= 1000) {
        return "bonus";
    }
    // The integer division drops the last digit: 10 gives 9 / 10 * 10 + 1 = 1, hence "1-10", and
    // 11 gives 11, hence "11-20".
    const int first = (number - 1) / 10 * 10 + 1;
    return std::to_string(first) + "-" + std::to_string(first + 9);
}

}  // namespace

std::string levelLabel(int number) {
    // Bonus numbering starts at 1000, so 1000 is "Bonus 1" and 1010 is "Bonus 11".
    return number >= 1000 ? "Bonus " + std::to_string(number - 999) : "Level " + std::to_string(number);
}

std::string balanceTable(const std::vector<BalanceRow>& rows) {
    std::string table =
        "| Level | Limit | Colours | Goals | Obstacles | Greedy win % | Band % | Random win % | "
        "3★ of greedy wins (aim) | Score | Median winning score | In band |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const BalanceRow& row : rows) {
        const LevelDescription& d = row.description;
        const LevelStats& s = row.stats;
        // An unmeasured level keeps its line, with "not measured" in place of the greedy rate. Its
        // last column reads "**no**", because inBand() requires a measurement. The cells must stay
        // in the order of the twelve headings above.
        table += "| " + std::to_string(row.number) + " | " + limitText(d) + " | " + d.colors + " | " +
                 d.goals + " | " + (d.obstacles.empty() ? "-" : d.obstacles) + " | " +
                 (s.measured ? fixed(s.greedyWinPercent(), 1) : "not measured") + " | " +
                 std::to_string(row.band.low) + "-" + std::to_string(row.band.high) + " | " +
                 fixed(s.randomWinPercent(), 1) + " | " + fixed(100.0 * s.threeStarShare(), 0) + " % (" +
                 fixed(100.0 * threeStarShareOf(row.number), 0) + " %) | " + std::to_string(d.score) + " | " +
                 std::to_string(s.greedyWinScoreMedian) + " | " + (row.inBand() ? "yes" : "**no**") + " |\n";
    }
    return table;
}

std::string curveSummary(const std::vector<BalanceRow>& rows) {
    // The map prints the groups in ascending key order whatever the order of the rows. It stores
    // pointers into `rows`, which stay valid because the vector is not changed during the call.
    std::map<int, std::pair<std::string, std::vector<const BalanceRow*>>> groups;  // by first level
    for (const BalanceRow& row : rows) {
        // Levels 1-10 get key 0 and 101-110 get key 10; the bonus levels share key 1000 and so
        // come last.
        const int key = row.number >= 1000 ? 1000 : (row.number - 1) / 10;
        groups[key].first = groupOf(row.number);
        groups[key].second.push_back(&row);
    }
    std::string summary =
        "| Levels | Greedy win % (lowest-highest) | Hardest | Random win % (lowest-highest) | In band |\n"
        "|---|---|---|---|---|\n";
    for (const auto& [key, group] : groups) {
        const auto& members = group.second;
        const auto byGreedy = [](const BalanceRow* a, const BalanceRow* b) {
            return a->stats.greedyWinPercent() < b->stats.greedyWinPercent();
        };
        const auto byRandom = [](const BalanceRow* a, const BalanceRow* b) {
            return a->stats.randomWinPercent() < b->stats.randomWinPercent();
        };
        // A group is created together with its first member, so neither range is empty and the
        // iterators can be dereferenced. The lowest greedy rate also names the hardest level; on a
        // tie minmax_element returns the first such row.
        const auto [lowest, highest] = std::minmax_element(members.begin(), members.end(), byGreedy);
        const auto [randomLowest, randomHighest] =
            std::minmax_element(members.begin(), members.end(), byRandom);
        const auto inBand =
            std::count_if(members.begin(), members.end(), [](const BalanceRow* r) { return r->inBand(); });
        summary += "| " + group.first + " | " + fixed((*lowest)->stats.greedyWinPercent(), 1) + "-" +
                   fixed((*highest)->stats.greedyWinPercent(), 1) + " | " + levelLabel((*lowest)->number) +
                   " | " + fixed((*randomLowest)->stats.randomWinPercent(), 1) + "-" +
                   fixed((*randomHighest)->stats.randomWinPercent(), 1) + " | " + std::to_string(inBand) +
                   "/" + std::to_string(members.size()) + " |\n";
    }
    // Lists the levels in row order; unmeasured ones appear too, since inBand() is false for them.
    std::string outside;
    for (const BalanceRow& row : rows) {
        if (!row.inBand()) {
            outside += (outside.empty() ? "" : ", ") + levelLabel(row.number);
        }
    }
    summary += "\nOutside their band: " + (outside.empty() ? std::string("none") : outside) + ".\n";
    return summary;
}

// Gives each row one horizontal slot, then draws back to front: background, grid, band, the two
// curves, the greedy points and the axis labels. SVG paints later elements over earlier ones, so
// this order keeps the points visible.
std::string difficultySvg(const std::vector<BalanceRow>& rows) {
    // The margins leave a plot area of 1280 - 56 - 16 = 1208 by 440 - 36 - 52 = 352 pixels.
    constexpr int kWidth = 1280, kHeight = 440, kLeft = 56, kRight = 16, kTop = 36, kBottom = 52;
    constexpr int kGap = 3;  // empty slots between the regular and the bonus levels
    // This count also serves as the index of the first bonus row in xOf, so the regular levels
    // must come before the bonus levels in `rows`.
    const int regular = static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const BalanceRow& r) { return r.number < 1000; }));
    // With 110 regular and 11 bonus levels this is 121 + 3 = 124 slots, about 9.7 pixels each.
    // Without bonus levels no gap is added.
    const int slots = static_cast<int>(rows.size()) + (regular < static_cast<int>(rows.size()) ? kGap : 0);
    // The minimum of one slot avoids a division by zero when there are no rows.
    const double step = static_cast<double>(kWidth - kLeft - kRight) / std::max(1, slots);
    const auto xOf = [&](size_t i) {
        // Rows from the first bonus level on are shifted right by the gap; the 0.5 below puts the
        // mark in the middle of its slot.
        const int slot = static_cast<int>(i) + (static_cast<int>(i) >= regular ? kGap : 0);
        return kLeft + step * (slot + 0.5);
    };
    const auto groupEndsAt = [&](size_t i) {
        // True on the last row and where the next row lies on the other side of 1000. The size
        // test must come first, as it keeps rows[i + 1] within the vector.
        return i + 1 == rows.size() || (rows[i].number < 1000) != (rows[i + 1].number < 1000);
    };
    const auto yOf = [&](double percent) {
        // SVG counts y downwards, so the percentage is turned over: 100 % lies at 36, 50 % at 212
        // and 0 % at 388.
        return kTop + (kHeight - kTop - kBottom) * (1.0 - percent / 100.0);
    };
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
        std::to_string(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n" +
        "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" + "<text x=\"" + std::to_string(kLeft) +
        "\" y=\"22\" font-size=\"15\">Win rate by level: greedy bot "
        "(blue), random bot (grey), target band (green)</text>\n";
    // Draws six lines, from 0 to 100 %. Each label sits 4 pixels below its line's y because SVG
    // places text by its baseline.
    for (int percent = 0; percent <= 100; percent += 20) {
        const std::string y = fixed(yOf(percent), 1);
        svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kWidth - kRight) +
               "\" y1=\"" + y + "\" y2=\"" + y + "\" stroke=\"#ddd\"/>\n<text x=\"" +
               std::to_string(kLeft - 8) + "\" y=\"" + fixed(yOf(percent) + 4, 1) +
               "\" text-anchor=\"end\">" + std::to_string(percent) + " %</text>\n";
    }
    // The band, one step per level.
    std::string upper, lower;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The band spans the full slot, half a step to each side of the centre, so neighbouring
        // levels join without a break.
        const double x0 = xOf(i) - step / 2, x1 = xOf(i) + step / 2;
        upper += fixed(x0, 1) + "," + fixed(yOf(rows[i].band.high), 1) + " " + fixed(x1, 1) + "," +
                 fixed(yOf(rows[i].band.high), 1) + " ";
        // The lower edge is prepended, so it runs right to left. Appended to the upper edge, which
        // runs left to right, it closes the outline without crossing it.
        lower = fixed(x1, 1) + "," + fixed(yOf(rows[i].band.low), 1) + " " + fixed(x0, 1) + "," +
                fixed(yOf(rows[i].band.low), 1) + " " + lower;
        // Each group gets its own polygon; clearing both edges keeps the bonus band from joining
        // the regular one.
        if (groupEndsAt(i)) {
            svg += "<polygon points=\"" + upper + lower + "\" fill=\"#b8e6b8\" stroke=\"none\"/>\n";
            upper.clear();
            lower.clear();
        }
    }
    // Regular and bonus levels are drawn apart: no line bridges the gap between them.
    const auto line = [&](bool greedy, const char* colour, double width) {
        // `points` gathers the current group and becomes one polyline at the group's end; `lines`
        // collects the finished ones.
        std::string lines, points;
        for (size_t i = 0; i < rows.size(); ++i) {
            const double percent =
                greedy ? rows[i].stats.greedyWinPercent() : rows[i].stats.randomWinPercent();
            points += fixed(xOf(i), 1) + "," + fixed(yOf(percent), 1) + " ";
            if (groupEndsAt(i)) {
                lines += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
                         "\" stroke-width=\"" + fixed(width, 1) + "\"/>\n";
                points.clear();
            }
        }
        return lines;
    };
    // The random curve goes first so that the greedy curve lies on top where they meet.
    svg += line(false, "#999", 1.2) + line(true, "#1f5fbf", 1.8);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Points outside the band, unmeasured ones included, are red. The title element is what
        // browsers show as a tooltip.
        svg += "<circle cx=\"" + fixed(xOf(i), 1) + "\" cy=\"" +
               fixed(yOf(rows[i].stats.greedyWinPercent()), 1) + "\" r=\"2.6\" fill=\"" +
               (rows[i].inBand() ? "#1f5fbf" : "#d62020") + "\"><title>" + levelLabel(rows[i].number) + ": " +
               fixed(rows[i].stats.greedyWinPercent(), 1) + " %</title></circle>\n";
        const int n = rows[i].number;
        // Labelling each level would crowd the axis, so only 1, the tens and every second bonus
        // level get one: 1, 10, 20 ... 110, then B1, B3 ... B11.
        if (n % 10 == 0 || n == 1 || (n >= 1000 && (n - 1000) % 2 == 0)) {
            const std::string label = n >= 1000 ? "B" + std::to_string(n - 999) : std::to_string(n);
            svg += "<text x=\"" + fixed(xOf(i), 1) + "\" y=\"" + std::to_string(kHeight - kBottom + 16) +
                   "\" text-anchor=\"middle\" font-size=\"10\">" + label + "</text>\n";
        }
    }
    svg += "<text x=\"" + fixed((kLeft + kWidth) / 2.0, 1) + "\" y=\"" + std::to_string(kHeight - 12) +
           "\" text-anchor=\"middle\">level (B = bonus level)</text>\n</svg>\n";
    return svg;
}

std::string balanceReport(const std::vector<BalanceRow>& rows, const BalanceOptions& options,
                          const std::string& command, const std::string& plotFile) {
    // `command` and `plotFile` are inserted as given. The four spaces before the command make it a
    // markdown code block, so it must be a single line. The plot path is resolved by whatever
    // displays the report, normally relative to the report itself.
    return "# Level balance\n\n"
           "Every level played by two bots of the simulator: *greedy* takes the swap that gains the most "
           "goal "
           "progress, then score; *random* takes any swap that makes a line. Each bot plays " +
           std::to_string(options.games) + " games per level on seeds that depend only on the base seed " +
           std::to_string(options.seed) + " and the level number; a timed level uses " +
           std::to_string(options.secondsPerMove) + " s per move; a bot gives up after " +
           std::to_string(options.maxMoves) +
           " moves. The band is the greedy win rate each level is designed for; \"3★ of greedy wins\" is the "
           "share "
           "of the greedy bot's wins that earn three stars, with the designed share in brackets.\n\n"
           "Regenerate this report and its plot (same seed, same numbers):\n\n    " +
           command + "\n\n## Curve\n\n![Difficulty curve](" + plotFile + ")\n\n" + curveSummary(rows) +
           "\n## Levels\n\n" + balanceTable(rows);
}

std::string balanceJson(const std::vector<BalanceRow>& rows) {
    std::string lines;
    for (const BalanceRow& row : rows) {
        JsonLine line;
        // `measured` lets a script tell a level that could not be played from one with a win rate
        // of zero. The measured three-star share stands beside its aim so a script can compare
        // them without knowing the design curve.
        line.add("level", row.number)
            .add("measured", row.stats.measured)
            .add("timed", row.description.timed)
            .add("limit", row.description.limit)
            .add("score", row.description.score)
            .add("greedyWinPercent", row.stats.greedyWinPercent(), 1)
            .add("randomWinPercent", row.stats.randomWinPercent(), 1)
            .add("bandLow", row.band.low)
            .add("bandTarget", row.band.target)
            .add("bandHigh", row.band.high)
            .add("threeStarShare", row.stats.threeStarShare(), 3)
            .add("threeStarAim", threeStarShareOf(row.number), 3)
            .add("suggestedScore", row.stats.suggestedScore)
            .add("greedyMovesMean", row.stats.greedyMovesMean, 2);
        lines += line.str() + "\n";
    }
    return lines;
}
