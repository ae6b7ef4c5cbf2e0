/*
 * Lays rows out downwards from y = 0 while the panel has no height yet, so every y is negative
 * until closing. Closing adds the height used to each row, sizes the panel and returns a record of
 * rows and gaps. Spreading later works from that record, not from current positions, so it can be
 * repeated for any window size.
 */
#include "screens/SettingsRows.h"

#include <algorithm>

#include "app/LabelFit.h"
#include "app/SceneParts.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Node.h"
#include "state/CGameData.h"

namespace {

constexpr Color3B kHeadingColour{90, 120, 170};
constexpr Color3B kButtonPressed{40, 60, 110};
constexpr float kInsetShare = 0.06f;
constexpr float kPadding = 16;
constexpr float kTitleHeight = 40;
constexpr float kHeadingHeight = 20;
constexpr float kGroupGap = 8;
constexpr float kLineHeight = 20;
constexpr float kLineScale = 0.8f;
constexpr float kHeadingScale = 0.6f;

}  // namespace

SettingsRows::SettingsRows(Node& panel, float u) : panel_(panel), u_(u) {
    // Half a padding stays free above the title; closing adds a whole one below the last row.
    top_ = -kPadding / 2 * u_;
}

// The panel image's rim is a share of its width, whatever the layout unit.
float SettingsRows::left() const {
    // A panel 400 wide has its edges at 24 and 376.
    return kInsetShare * panel_.getContentSize().width;
}

float SettingsRows::right() const {
    return panel_.getContentSize().width - left();
}

float SettingsRows::buttonWidth(int count) const {
    const float gaps = kButtonGap * u_ * static_cast<float>(count - 1);
    return (right() - left() - gaps) / static_cast<float>(count);
}

// Moves the cursor for good, so a caller that needs the y twice must keep it. With a unit of 2 and
// the top at -16, a height of 40 answers -56 and leaves the top at -96.
float SettingsRows::next(float height) {
    const float middle = top_ - height * u_ / 2;
    top_ -= height * u_;
    return middle;
}

void SettingsRows::title(const std::string& text, int tag) {
    auto title = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), text);
    title->setColor(kTextColour);
    title->setPosition(panel_.getContentSize().width / 2, next(kTitleHeight));
    panel_.addChild(title, 1, tag);
}

void SettingsRows::heading(const std::string& text) {
    // Recorded before the gap is taken, so the value lies below everything placed earlier and
    // above everything in this group. Spreading relies on that to tell groups apart.
    gaps_.push_back(top_);
    next(kGroupGap);
    auto heading = rowLine(text, kHeadingScale, kHeadingColour, right() - left());
    heading->setPosition(left(), next(kHeadingHeight));
    panel_.addChild(heading, 1);
}

std::shared_ptr<Label> SettingsRows::line(const std::string& text, int tag) {
    return lineAt(text, next(kLineHeight), right() - left(), tag);
}

std::shared_ptr<Label> SettingsRows::lineAt(const std::string& text, float y, float width, int tag) {
    auto line = rowLine(text, kLineScale, kTextColour, width);
    line->setPosition(left(), y);
    panel_.addChild(line, 1, tag);
    return line;
}

std::shared_ptr<MenuItemSprite> SettingsRows::button(const std::string& caption, float width, Vec2 at,
                                                     MenuItem::Callback callback) const {
    auto item = SceneParts::panelButtonOfSize(caption, kButtonColour, kButtonPressed,
                                              {width, kButtonHeight * u_}, std::move(callback));
    item->setPosition(at);
    return item;
}

SettingsGroups SettingsRows::close() {
    SettingsGroups groups;
    // The cursor is negative, so this is positive: a top of -300 with a unit of 1 gives 316, and a
    // title at -28 moves to 288.
    groups.height = -top_ + kPadding * u_;
    for (const auto& child : panel_.getChildren()) {
        // A menu of several rows lies at the panel's origin with its items where the rows are.
        const bool holdsRows = child->getPosition() == Vec2{0, 0} && !child->getChildren().empty();
        child->setPositionY(child->getPositionY() + groups.height);
        if (!holdsRows) {
            groups.rows.push_back({child.get(), child->getPositionY(), child->getPositionY()});
            continue;
        }
        for (const auto& item : child->getChildren()) {
            // The menu has already been raised, so the item keeps its y within the menu; only the
            // panel y, used for comparing with gaps, includes the height.
            groups.rows.push_back({item.get(), item->getPositionY(), item->getPositionY() + groups.height});
        }
    }
    for (const float gap : gaps_) {
        groups.gaps.push_back(gap + groups.height);
    }
    const float width = panel_.getContentSize().width;
    panel_.setContentSize({width, groups.height});
    // Added after the loop, which keeps the image out of the rows and lets spreading stretch it
    // separately.
    auto image = SceneParts::stretchedImage(GameData.getResourcePath("menu.png"), width, groups.height);
    groups.image = image.get();
    groups.imageScaleY = image->getScaleY();
    panel_.addChild(image, -1);
    return groups;
}

void spreadGroups(Node& panel, const SettingsGroups& groups, float extra) {
    // Without a height or a gap, the divisions below would be by zero.
    if (groups.height <= 0 || groups.gaps.empty()) {
        return;
    }
    // Negative spare height counts as none. An extra of 60 over three gaps gives 20 each: the
    // title rises by 60, the first group by 40 and the last stays.
    const float share = std::max(0.0f, extra) / static_cast<float>(groups.gaps.size());
    for (const SettingsGroups::Row& row : groups.rows) {
        // The rows stand on the panel's foot: each is raised by the shares of the gaps below it.
        const auto above = std::count_if(groups.gaps.begin(), groups.gaps.end(),
                                         [&row](float gap) { return gap > row.inPanel; });
        row.node->setPositionY(row.y +
                               share * static_cast<float>(groups.gaps.size() - static_cast<size_t>(above)));
    }
    const float height = groups.height + share * static_cast<float>(groups.gaps.size());
    panel.setContentSize({panel.getContentSize().width, height});
    if (groups.image) {
        // Scales from the value remembered at closing, so repeated calls do not build on one
        // another.
        groups.image->setScaleY(groups.imageScaleY * height / groups.height);
        groups.image->setContentSize({groups.image->getContentSize().width, height});
        groups.image->setPositionY(0);
    }
}
