#include "screens/SettingsRows.h"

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
    top_ = -kPadding / 2 * u_;
}

// The panel image's rim is a share of its width, whatever the layout unit.
float SettingsRows::left() const {
    return kInsetShare * panel_.getContentSize().width;
}

float SettingsRows::right() const {
    return panel_.getContentSize().width - left();
}

float SettingsRows::buttonWidth(int count) const {
    const float gaps = kButtonGap * u_ * static_cast<float>(count - 1);
    return (right() - left() - gaps) / static_cast<float>(count);
}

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

void SettingsRows::close() {
    const float height = -top_ + kPadding * u_;
    for (const auto& child : panel_.getChildren()) {
        child->setPositionY(child->getPositionY() + height);
    }
    const float width = panel_.getContentSize().width;
    panel_.setContentSize({width, height});
    panel_.addChild(SceneParts::stretchedImage(GameData.getResourcePath("menu.png"), width, height), -1);
}
