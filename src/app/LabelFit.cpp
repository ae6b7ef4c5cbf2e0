/*
 * Shortens a text until its label fits a width: setTextWithin measures the label at its own scale,
 * drops one character at a time and measures again, and rowLine styles a new label before running
 * it through that loop.
 */
#include "app/LabelFit.h"

#include "engine/Label.h"
#include "state/CGameData.h"

namespace {

constexpr const char* kEllipsis = "...";

float shownWidth(const Label& label) {
    return label.getContentSize().width * label.getScaleX();
}

// The text without its last character (a whole UTF-8 sequence) and the spaces before it.
std::string withoutLastCharacter(std::string text) {
    // UTF-8 continuation bytes (10xxxxxx) go first and the lead byte after them, so "é" (C3 A9)
    // loses both bytes and no broken sequence reaches the label.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

void setTextWithin(Label& label, const std::string& text, float width) {
    label.setString(text);
    std::string kept = text;
    // Stops at an empty text too, so a width narrower than the dots leaves just "..." showing.
    while (!kept.empty() && shownWidth(label) > width) {
        kept = withoutLastCharacter(kept);
        label.setString(kept + kEllipsis);
    }
}

std::shared_ptr<Label> rowLine(const std::string& text, float scale, Color3B colour, float width) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), "");
    label->setAnchorPoint({0, 0.5f});
    label->setScale(scale);
    label->setColor(colour);
    setTextWithin(*label, text, width);
    return label;
}
