/*
 * Builds the whole status page as one string from a StatusFigures value. renderStatusPage joins
 * the level, event and device sections in that order, and each section turns its own part of the
 * figures into a table. The level and event sections also gather labels and Series while writing
 * their rows and hand them to barPlot, so table and plot come from the same pass. Nothing is
 * shared between calls. Free text is escaped exactly once, where it enters the markup: cell()
 * expects finished markup, while barPlot escapes the title, labels and series names itself and
 * must get them raw.
 */
#include "StatusPage.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

namespace {

// Works in a single pass, so the ampersand of an entity just written is not escaped again; calling
// it twice on the same text would do that. Both kinds of quote are replaced too, which makes the
// result fit for attribute values as well as for element text.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The format must hold exactly one conversion for a double. snprintf cuts the result at 63
// characters.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A dash for an empty whole keeps "no data" apart from a true 0.0%, and avoids dividing by zero. 1
// of 3 gives "33.3%".
std::string percent(int64_t part, int64_t whole) {
    return whole > 0 ? formatted("%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole))
                     : "–";
}

// Takes days counted from 1970-01-01 in UTC, so day 1 is "1970-01-02". gmtime_r fills the caller's
// own struct, where gmtime would share one buffer between threads.
std::string dateOf(int64_t day) {
    const std::time_t seconds = static_cast<std::time_t>(day * 86400);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::string dateTimeOf(int64_t unixSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

// The text goes in as markup, so callers escape anything that is not a number, a date or a fixed
// string.
std::string cell(const std::string& text) {
    return "<td>" + text + "</td>";
}

/// One named row of values of a bar plot, drawn in one colour.
struct Series {
    std::string name;
    // values[i] belongs to the label at index i; barPlot draws missing values at the end as 0.
    std::vector<double> values;
};

/// Bars stacked from the series, one bar per label, scaled so `top` fills the plot; a legend
/// names the series when there is more than one.
std::string barPlot(const std::string& id, const std::string& title, const std::vector<std::string>& labels,
                    const std::vector<Series>& series, double top) {
    static const char* const kColours[] = {"#3b7dd8", "#e0803a", "#4aa35a", "#b04fc2", "#c9b02e", "#777777"};
    // Each bar takes 28 pixels after a margin of 40: 10 labels just reach the minimum of 320, and
    // 11 need 348.
    const int width = std::max(320, 40 + static_cast<int>(labels.size()) * 28);
    // SVG's y grows downwards: bars stand on y 190 and reach up to 40 at most, which leaves the
    // legend's row above them and the labels below.
    const int base = 190, plotHeight = 150;
    std::string svg = "<figure><figcaption>" + escaped(title) + "</figcaption><svg id=\"" + id +
                      "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"230\" role=\"img\">";
    svg += "<line x1=\"30\" y1=\"" + std::to_string(base) + "\" x2=\"" + std::to_string(width - 5) +
           "\" y2=\"" + std::to_string(base) + "\" stroke=\"#555\"/>";
    for (size_t i = 0; i < labels.size(); ++i) {
        const int x = 36 + static_cast<int>(i) * 28;
        int stacked = 0;
        for (size_t s = 0; s < series.size(); ++s) {
            const double value = i < series[s].values.size() ? series[s].values[i] : 0.0;
            // A plot without any counts has a top of 0, which must not be divided by; the clamp
            // keeps odd values inside the plot.
            const double share = top > 0 ? std::clamp(value / top, 0.0, 1.0) : 0.0;
            // Heights are cut to whole pixels and limited to the room left in the stack. With a
            // top of 200, the values 50 and 150 become 37 and 112 pixels, together 149 of 150.
            const int barHeight = std::min(plotHeight - stacked, static_cast<int>(share * plotHeight));
            stacked += barHeight;
            // A rect is placed by its upper edge, hence stacked already includes this bar. The
            // title element shows the exact value as a tooltip without needing a script.
            svg += "<rect class=\"bar\" x=\"" + std::to_string(x) + "\" y=\"" +
                   std::to_string(base - stacked) + "\" width=\"20\" height=\"" + std::to_string(barHeight) +
                   "\" fill=\"" + kColours[s % 6] + "\"><title>" + escaped(labels[i] + " " + series[s].name) +
                   ": " + formatted("%g", value) + "</title></rect>";
        }
        svg += "<text x=\"" + std::to_string(x + 10) + "\" y=\"" + std::to_string(base + 14) +
               "\" font-size=\"10\" text-anchor=\"middle\">" + escaped(labels[i]) + "</text>";
    }
    // A single series gets no legend, as the caption already says what it shows.
    for (size_t s = 0; series.size() > 1 && s < series.size(); ++s) {
        const int x = 40 + static_cast<int>(s) * 130;
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"4\" width=\"10\" height=\"10\" fill=\"" +
               kColours[s % 6] + "\"/><text x=\"" + std::to_string(x + 14) + "\" y=\"13\" font-size=\"11\">" +
               escaped(series[s].name) + "</text>";
    }
    svg += "<text x=\"2\" y=\"" + std::to_string(base - plotHeight + 4) + "\" font-size=\"10\">" +
           formatted("%g", top) + "</text></svg></figure>";
    return svg;
}

std::string levelSection(const StatusFigures& figures) {
    std::string html =
        "<h2>Levels</h2><table id=\"levels\"><thead><tr><th>Level</th><th>Attempts</th><th>Wins</th>"
        "<th>Win rate</th><th>Median score</th><th>0 stars</th><th>1 star</th><th>2 stars</th><th>3 "
        "stars</th>"
        "</tr></thead><tbody>";
    std::vector<std::string> labels;
    Series winRates{"win rate", {}};
    for (const LevelFigures& level : figures.levels) {
        // Star shares are taken of the sum of the star counts, not of the attempts, so they add up
        // to 100% apart from rounding. Counts of 1, 1, 0 and 2 give 25.0%, 25.0%, 0.0% and 50.0%.
        // The header has four star columns, so stars must hold four counts, starting with 0 stars.
        int64_t rows = 0;
        for (const int64_t count : level.stars) {
            rows += count;
        }
        html += "<tr data-level=\"" + std::to_string(level.number) + "\">" +
                cell(std::to_string(level.number)) + cell(std::to_string(level.attempts)) +
                cell(std::to_string(level.wins)) + cell(percent(level.wins, level.attempts)) +
                cell(formatted("%g", level.medianScore));
        for (const int64_t count : level.stars) {
            html += cell(percent(count, rows));
        }
        html += "</tr>";
        // The plot needs a number, so a level without attempts is drawn as 0 where the table shows
        // a dash.
        const double rate =
            level.attempts > 0 ? 100.0 * static_cast<double>(level.wins) / static_cast<double>(level.attempts)
                               : 0.0;
        labels.push_back(std::to_string(level.number));
        winRates.values.push_back(rate);
    }
    html += "</tbody></table>";
    if (figures.levels.empty()) {
        html += "<p>No statistics uploaded yet.</p>";
    }
    // The fixed top of 100 makes a full bar mean that every attempt was won, whatever the best
    // level reaches.
    return html + barPlot("win-rate-plot", "Win rate per level (%)", labels, {winRates}, 100.0);
}

// Turns the flat list of day, type and count into a grid with one row per day and one column per
// type.
std::string eventSection(const StatusFigures& figures) {
    // The sorted set fixes one order of types for the header, the cells and the series; all three
    // must walk it alike to stay aligned.
    std::set<std::string> types;
    std::map<int64_t, std::map<std::string, int64_t>> days;
    for (const DayFigures& day : figures.eventsPerDay) {
        types.insert(day.type);
        // Entries with the same day and type are added together. A day without entries gets
        // neither a row nor a bar.
        days[day.day][day.type] += day.count;
    }
    std::string html = "<h2>Events per day</h2><table id=\"events\"><thead><tr><th>Day (UTC)</th>";
    for (const std::string& type : types) {
        html += "<th>" + escaped(type) + "</th>";
    }
    html += "</tr></thead><tbody>";
    std::vector<std::string> labels;
    std::vector<Series> byType;
    for (const std::string& type : types) {
        byType.push_back({type, {}});
    }
    // The largest total of one day, not the largest single count, because the types are stacked: a
    // day with 3 and 5 needs a top of 8.
    double most = 0;
    for (const auto& [day, counts] : days) {
        html += "<tr>" + cell(dateOf(day));
        int64_t total = 0;
        size_t series = 0;
        for (const std::string& type : types) {
            const auto found = counts.find(type);
            const int64_t count = found == counts.end() ? 0 : found->second;
            total += count;
            html += cell(std::to_string(count));
            // The zero of a type missing on this day is stored too; skipping it would shift that
            // type's later values onto the wrong days.
            byType[series++].values.push_back(static_cast<double>(count));
        }
        html += "</tr>";
        // Drops the year, as in "03-05", so the label fits the narrow space under a bar.
        labels.push_back(dateOf(day).substr(5));
        most = std::max(most, static_cast<double>(total));
    }
    html += "</tbody></table>";
    return html + barPlot("events-plot", "Events per day by type", labels, byType, most);
}

std::string deviceSection(const StatusFigures& figures) {
    std::string html =
        "<h2>Test devices</h2><table id=\"devices\"><thead><tr><th>Device</th><th>First seen</th>"
        "<th>Last seen</th></tr></thead><tbody>";
    for (const TestDeviceRow& device : figures.testDevices) {
        // The device id is free text and needs escaping; the formatted times do not.
        html += "<tr>" + cell(escaped(device.deviceId)) + cell(dateTimeOf(device.firstSeen)) +
                cell(dateTimeOf(device.lastSeen)) + "</tr>";
    }
    return html + "</tbody></table>";
}

}  // namespace

std::string renderStatusPage(const StatusFigures& figures, const std::string& storageKind) {
    return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Vialora game server</title>"
           "<style>body{font-family:sans-serif;margin:1.5em;color:#222}table{border-collapse:collapse;"
           "margin-bottom:1em}th,td{border:1px solid #bbb;padding:3px 8px;text-align:right}"
           "th{background:#e8eef8}figure{margin:0 0 1.5em}figcaption{font-weight:bold}</style></head><body>"
           "<h1>Vialora game server</h1><p>Storage: " +
           escaped(storageKind) + "</p>" + levelSection(figures) + eventSection(figures) +
           deviceSection(figures) + "</body></html>";
}
