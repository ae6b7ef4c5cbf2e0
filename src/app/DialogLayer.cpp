#include "app/DialogLayer.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/PopupBackdrop.h"
#include "app/SceneParts.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr Color3B kTextColour{0, 50, 150};
constexpr Color3B kGreen{0, 255, 0};
constexpr Color3B kGreenPressed{0, 200, 0};
constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kRedPressed{200, 0, 0};
constexpr uint8_t kTextOpacity = 200;
// The panel's share of the window: most of its width, and no more than this of its height.
constexpr float kWidthShare = 0.9f;
constexpr float kHeightShare = 0.7f;
// Fractions of the panel.
constexpr float kTitleY = 0.84f;
constexpr float kTitleHeight = 0.10f;
constexpr float kTextTop = 0.72f;
constexpr float kTextBottom = 0.30f;
constexpr float kTextWidth = 0.84f;
constexpr float kLineHeight = 0.085f;
constexpr float kButtonY = 0.16f;
// A long message shrinks by tenths until it fits, at most this many times.
constexpr int kShrinkSteps = 16;
constexpr float kButtonScaleX = 0.3f;
// A caption longer than this many characters ("Play with friends") gets a wider button.
constexpr size_t kShortCaption = 8;
constexpr float kWideButtonScaleX = 0.38f;
constexpr float kButtonScaleY = 0.15f;
// The share of a button's width its caption may take.
constexpr float kCaptionShare = 0.9f;
// A dialog that asks for text keeps the lower part of its message's room for the field.
constexpr float kFieldY = 0.38f;
constexpr float kFieldHeight = 0.09f;
constexpr float kFieldBoxWidth = 0.7f;
constexpr float kFieldBoxHeight = 0.13f;
constexpr Color4B kFieldBoxColour{255, 255, 255, 230};

// The height of one line of a label's font, in the label's own points.
float lineHeightOf(Label& label) {
    const std::string kept = label.getString();
    label.setString("Ag");
    const float height = label.getContentSize().height;
    label.setString(kept);
    return height > 0 ? height : 1.0f;
}

// The text broken into lines no wider than `width` (label points), at spaces; a word longer
// than a line stays whole on its own line.
std::string wrapped(Label& measure, const std::string& text, float width) {
    std::string result;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            measure.setString(longer);
            if (!line.empty() && measure.getContentSize().width > width) {
                result += line + "\n";
                line = word;
            } else {
                line = longer;
            }
        }
        result += line + "\n";
    }
    if (!result.empty()) {
        result.pop_back();
    }
    return result;
}

// A long caption ("I have a link code") keeps its proportions on the button however wide it is
// drawn (`widthScale`), and shrinks to fit it.
void fitCaption(MenuItemSprite& button, float widthScale) {
    for (const auto& child : button.getChildren()) {
        auto* caption = dynamic_cast<Label*>(child.get());
        if (!caption) {
            continue;
        }
        caption->setScale(caption->getScaleX() * kButtonScaleX / widthScale, caption->getScaleY());
        const float room = kCaptionShare * button.getContentSize().width;
        const float width = caption->getContentSize().width * caption->getScaleX();
        if (width > room) {
            const float shrink = room / width;
            caption->setScale(caption->getScaleX() * shrink, caption->getScaleY() * shrink);
        }
    }
}

}  // namespace

std::shared_ptr<DialogLayer> DialogLayer::create(const DialogRequest& request) {
    auto layer = std::make_shared<DialogLayer>();
    if (!layer->build(request)) {
        return nullptr;
    }
    return layer;
}

bool DialogLayer::build(const DialogRequest& request) {
    auto panel = Sprite::create(GameData.getResourcePath("menu.png"));
    if (!panel) {
        Log::print("Dialog '%s': the panel image is missing; shown without it", request.title.c_str());
        panel = Sprite::create();
        panel->setContentSize({320, 256});
    }
    setTag(DialogTag::kLayer);
    auto backdrop = LayerColor::create({0, 0, 0, PopupBackdrop::kOpacity});
    backdrop_ = backdrop.get();
    addChild(backdrop, 0, DialogTag::kBackdrop);
    panel_ = panel.get();
    addChild(panel, 1, DialogTag::kPanel);

    auto title =
        Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), request.title, TextHAlignment::Center);
    auto text = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), "", TextHAlignment::Center);
    for (Label* label : {title.get(), text.get()}) {
        label->setColor(kTextColour);
        label->setOpacity(kTextOpacity);
    }
    title_ = title.get();
    text_ = text.get();
    message_ = request.message;
    panel_->addChild(title, 1, DialogTag::kTitle);
    panel_->addChild(text, 1, DialogTag::kMessage);

    if (request.textLength > 0) {
        addTextField(request);
    }
    const bool twoButtons = request.question || request.textLength > 0;
    const std::string yesCaption =
        request.yesCaption.empty() ? (twoButtons ? "Yes" : "OK") : request.yesCaption;
    auto yes = makeButton(yesCaption, true);
    yes_ = yes.get();
    panel_->addChild(yes, 2, DialogTag::kYesButton);
    if (twoButtons) {
        auto no = makeButton(request.noCaption.empty() ? "No" : request.noCaption, false);
        no_ = no.get();
        panel_->addChild(no, 2, DialogTag::kNoButton);
    }
    layOut(Director::instance().getViewSize());
    scheduleUpdate();
    return true;
}

void DialogLayer::addTextField(const DialogRequest& request) {
    auto box = LayerColor::create(kFieldBoxColour);
    fieldBox_ = box.get();
    panel_->addChild(box, 1, DialogTag::kTextBox);
    auto field = TextField::create(GameData.GetFontPath(FONT_SIZE_1), request.textLength);
    field->setText(request.text);
    field->getLabel()->setColor(kTextColour);
    field_ = field.get();
    panel_->addChild(field, 2, DialogTag::kTextField);
    field_->focus();
}

std::string DialogLayer::enteredText() const {
    return field_ ? field_->getText() : std::string();
}

std::shared_ptr<MenuItemSprite> DialogLayer::makeButton(const std::string& caption, bool yes) {
    auto button = SceneParts::panelButton(SceneParts::panelButtonImage(), caption, yes ? kGreen : kRed,
                                          yes ? kGreenPressed : kRedPressed, nullptr);
    if (!button) {
        button = MenuItemSprite::create(Sprite::create(), Sprite::create());
    }
    const float widthScale = caption.size() > kShortCaption ? kWideButtonScaleX : kButtonScaleX;
    button->setScale(widthScale, kButtonScaleY);
    fitCaption(*button, widthScale);
    return button;
}

void DialogLayer::layOut(Size window) {
    laidOutFor_ = window;
    setContentSize(window);
    backdrop_->setContentSize(window);

    const Size image = panel_->getContentSize();
    const float width =
        std::min(window.width * kWidthShare, window.height * kHeightShare * image.width / image.height);
    panel_->setScale(width / image.width);
    panel_->setPosition(window.width / 2, window.height / 2);
    layOutText(image.width, image.height);
    layOutButtons(image.width, image.height);
    if (field_) {
        layOutTextField(image.width, image.height);
    }
}

void DialogLayer::layOutTextField(float panelWidth, float panelHeight) {
    fieldBox_->setContentSize({panelWidth * kFieldBoxWidth, panelHeight * kFieldBoxHeight});
    fieldBox_->setPosition(panelWidth * (1 - kFieldBoxWidth) / 2,
                           panelHeight * (kFieldY - kFieldBoxHeight / 2));
    // As tall as the message's lines, narrower when a long text would leave the box.
    float scale = panelHeight * kFieldHeight / lineHeightOf(*field_->getLabel());
    const float width = field_->getContentSize().width * scale;
    if (width > panelWidth * kFieldBoxWidth * 0.95f) {
        scale *= panelWidth * kFieldBoxWidth * 0.95f / width;
    }
    field_->setScale(scale);
    field_->setPosition(panelWidth / 2, panelHeight * kFieldY);
}

void DialogLayer::layOutText(float panelWidth, float panelHeight) {
    title_->setScale(panelHeight * kTitleHeight / lineHeightOf(*title_));
    const float titleWidth = title_->getContentSize().width * title_->getScaleX();
    if (titleWidth > panelWidth * kTextWidth) {
        title_->setScale(title_->getScaleX() * panelWidth * kTextWidth / titleWidth);
    }
    title_->setPosition(panelWidth / 2, panelHeight * kTitleY);

    // The lines are as tall as they can be while the whole message, its longest word too (a
    // file's path), fits its part of the panel.
    const float fontLine = lineHeightOf(*text_);
    const float bottom = field_ ? kFieldY + kFieldBoxHeight / 2 + 0.02f : kTextBottom;
    const Size room{panelWidth * kTextWidth, panelHeight * (kTextTop - bottom)};
    float scale = panelHeight * kLineHeight / fontLine;
    for (int tries = 0; tries < kShrinkSteps; ++tries) {
        text_->setString(wrapped(*text_, message_, room.width / scale));
        const Size text = text_->getContentSize();
        if (text.width * scale <= room.width && text.height * scale <= room.height) {
            break;
        }
        scale *= 0.9f;
    }
    text_->setScale(scale);
    text_->setPosition(panelWidth / 2, panelHeight * (kTextTop + bottom) / 2);
}

void DialogLayer::layOutButtons(float panelWidth, float panelHeight) {
    if (no_) {
        no_->setPosition(panelWidth * 0.3f, panelHeight * kButtonY);
        yes_->setPosition(panelWidth * 0.7f, panelHeight * kButtonY);
    } else {
        yes_->setPosition(panelWidth * 0.5f, panelHeight * kButtonY);
    }
}

void DialogLayer::update(float) {
    const Size window = Director::instance().getViewSize();
    if (window.width != laidOutFor_.width || window.height != laidOutFor_.height) {
        layOut(window);
    } else if (field_) {
        // What was typed since changes the field's width.
        layOutTextField(panel_->getContentSize().width, panel_->getContentSize().height);
    }
}

MenuItemSprite* DialogLayer::buttonAt(Vec2 point) const {
    for (MenuItemSprite* button : {yes_, no_}) {
        if (button &&
            button->containsWorldPoint(
                Rect(0, 0, button->getContentSize().width, button->getContentSize().height), point)) {
            return button;
        }
    }
    return nullptr;
}

bool DialogLayer::answerOf(const MenuItemSprite& button) {
    return button.getTag() == DialogTag::kYesButton;
}
