/*
 * Shares out a score gain among groups of touching pops and floats a number up from the middle of
 * each group that got points. Pops gather in `pops_` until `show` hands them to `matchesOf`, which
 * finds the groups, their centres, colours and points; `floatUp` then turns a result into nodes
 * that remove themselves. `show` empties the list and remembers the score, so a pop has to be
 * reported before the `show` call that accounts for its points.
 */
#include "level/MatchPoints.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseOut.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/MoveBy.h"
#include "engine/Node.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "level/LevelSceneTags.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr float kRiseSeconds = 0.9f;
constexpr float kFadeSeconds = 0.45f;
constexpr uint8_t kShadowOpacity = 170;
constexpr float kShadowOffset = 3.0f;

bool touching(CCCell a, CCCell b) {
    // Side neighbours only: (2,3) and (2,4) differ by 1, while the diagonal (2,3) and (3,4) differ
    // by 2 and the same cell by 0.
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

// The pops in groups that touch each other, each group by its indices into `pops`.
std::vector<std::vector<size_t>> touchingGroups(const std::vector<MatchPoints::Pop>& pops) {
    std::vector<int> group(pops.size(), -1);
    std::vector<std::vector<size_t>> groups;
    for (size_t first = 0; first < pops.size(); ++first) {
        if (group[first] != -1) {
            continue;
        }
        group[first] = static_cast<int>(groups.size());
        std::vector<size_t> members{first};
        // `members` is also the queue of the search: its size is read again on each pass, so pops
        // added below are themselves searched for neighbours. Marking a pop in `group` as it is
        // added keeps it from entering twice.
        for (size_t next = 0; next < members.size(); ++next) {
            for (size_t other = 0; other < pops.size(); ++other) {
                if (group[other] == -1 && touching(pops[members[next]].cell, pops[other].cell)) {
                    group[other] = group[first];
                    members.push_back(other);
                }
            }
        }
        groups.push_back(std::move(members));
    }
    return groups;
}

// The colour most of the group's potions have (the first seen of equals).
Color3B mainColour(const std::vector<MatchPoints::Pop>& pops, const std::vector<size_t>& members) {
    std::map<int, int> counts;
    Color3B best = pops[members.front()].colour;
    int bestCount = 0;
    for (size_t index : members) {
        const Color3B c = pops[index].colour;
        const int count = ++counts[(c.r << 16) | (c.g << 8) | c.b];
        // Strictly greater keeps the colour that reached the top count first: for red, blue, blue,
        // red that is blue.
        if (count > bestCount) {
            bestCount = count;
            best = c;
        }
    }
    return best;
}

std::shared_ptr<Label> pointsLabel(int points, Color3B colour, uint8_t opacity) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), string_format("%d", points),
                                         TextHAlignment::Center);
    if (label) {
        label->setColor(colour);
        label->setOpacity(opacity);
    }
    return label;
}

// The figure over a dark shadow of itself, so that it reads over potions of its own colour.
void floatUp(Node& layer, Vec2 origin, const MatchPoints::Match& match, float scale, float cellSize) {
    auto figure = pointsLabel(match.points, match.colour, 255);
    auto shadow = pointsLabel(match.points, Color3B::black(), kShadowOpacity);
    if (!figure || !shadow) {
        return;
    }
    const Size size = figure->getContentSize();
    auto holder = Node::create();
    holder->setContentSize(size);
    // Lets the one fade on the holder take the figure and its shadow along.
    holder->setCascadeOpacityEnabled(true);
    shadow->setPosition(size.width / 2 + kShadowOffset, size.height / 2 - kShadowOffset);
    figure->setPosition(size.width / 2, size.height / 2);
    holder->addChild(shadow, 0);
    holder->addChild(figure, 1);
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setScale(scale);
    // A match on the top row of a board near the window's top edge rises only as far as the
    // edge lets the whole figure show.
    const float highest =
        layer.convertToNodeSpace({0, Director::instance().getWinSize().height}).y - size.height * scale / 2;
    const Vec2 start = origin + match.centre;
    holder->setPosition(start.x, std::min(start.y, highest));
    // With the highest place at 640, a start at 600 and a cell of 72 the figure rises 40; a start
    // at 700 is put at 640 and stays there while it fades.
    const float rise = std::clamp(highest - start.y, 0.0f, cellSize);
    holder->runAction(Sequence::create(
        Spawn::create(
            EaseOut::create(MoveBy::create(kRiseSeconds, {0, rise}), 2.0f),
            Sequence::create(DelayTime::create(kRiseSeconds - kFadeSeconds), FadeOut::create(kFadeSeconds))),
        RemoveSelf::create()));
    layer.addChild(holder, LevelZ::kMatchPoints, LevelTag::kMatchPoints);
}

}  // namespace

// The early return also protects the division by the number of pops and the access to the largest
// group below. Shares are multiplied as `long long`, so a big gain cannot overflow before it is
// divided.
std::vector<MatchPoints::Match> MatchPoints::matchesOf(const std::vector<Pop>& pops, int gained) {
    std::vector<Match> matches;
    if (pops.empty() || gained <= 0) {
        return matches;
    }
    const auto groups = touchingGroups(pops);
    size_t largest = 0;
    int shared = 0;
    for (const auto& members : groups) {
        Vec2 sum;
        for (size_t index : members) {
            sum = sum + pops[index].at;
        }
        const float n = static_cast<float>(members.size());
        // Shares in whole tens, as the board scores; the largest match takes what is left over.
        const long long share = static_cast<long long>(gained) * static_cast<long long>(members.size()) /
                                static_cast<long long>(pops.size()) / 10 * 10;
        matches.push_back({{sum.x / n, sum.y / n}, mainColour(pops, members), static_cast<int>(share)});
        shared += static_cast<int>(share);
        // Every group adds exactly one match, so the same index serves both lists until the erase
        // below. Of equally large groups the first stays the largest.
        if (members.size() > groups[largest].size()) {
            largest = matches.size() - 1;
        }
    }
    // Rounding down leaves a remainder: 100 points over groups of 3 and 4 give 40 and 50, and the
    // remaining 10 make the larger one 60.
    matches[largest].points += gained - shared;
    // Must follow the line above: 10 points over two groups of 3 round to 0 and 0, the first then
    // gets all 10, and the second is dropped rather than shown as a zero.
    std::erase_if(matches, [](const Match& match) { return match.points <= 0; });
    return matches;
}

void MatchPoints::show(Node& layer, Vec2 origin, int score, float scale, float cellSize) {
    for (const Match& match : matchesOf(pops_, score - shownScore_)) {
        floatUp(layer, origin, match, scale, cellSize);
    }
    // Done even when nothing was shown. After an undo from 300 to 200, a later score of 260
    // therefore shows 60.
    pops_.clear();
    shownScore_ = score;
}
