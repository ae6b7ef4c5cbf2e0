#include "engine/TextField.h"

#include "engine/Director.h"
#include "engine/Label.h"

namespace {

// The caret is a character every font of the game has.
constexpr const char* kCaret = "_";

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence starting at `at`, or 0.
size_t sequenceLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (const char byte : text) {
        count += isContinuation(static_cast<unsigned char>(byte)) ? 0 : 1;
    }
    return count;
}

std::shared_ptr<TextField> TextField::create(const std::string& fontPath, size_t maxCharacters) {
    auto field = std::make_shared<TextField>();
    field->setAnchorPoint({0.5f, 0.5f});
    auto label = Label::createWithBMFont(fontPath, "");
    field->label_ = label.get();
    field->maxCharacters_ = maxCharacters;
    field->addChild(label);
    field->show();
    return field;
}

TextField::~TextField() {
    Director::instance().getTextInput().release(this);
}

void TextField::setText(const std::string& text) {
    text_.clear();
    insertText(text);
}

void TextField::insertText(const std::string& utf8) {
    size_t at = 0;
    while (at < utf8.size() && utf8Length(text_) < maxCharacters_) {
        const size_t length = sequenceLength(utf8, at);
        if (length == 0) {
            ++at;
            continue;
        }
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (length > 1 || (lead >= 0x20 && lead != 0x7F)) {
            text_.append(utf8, at, length);
        }
        at += length;
    }
    show();
}

void TextField::eraseLast() {
    while (!text_.empty()) {
        const auto byte = static_cast<unsigned char>(text_.back());
        text_.pop_back();
        if (!isContinuation(byte)) {
            break;
        }
    }
    show();
}

void TextField::focus() {
    Director::instance().getTextInput().focus(this);
    show();
}

bool TextField::hasFocus() const {
    return Director::instance().getTextInput().focused() == this;
}

void TextField::onExit() {
    Director::instance().getTextInput().release(this);
    Node::onExit();
}

void TextField::show() {
    if (!label_) {
        return;
    }
    label_->setString(hasFocus() ? text_ + kCaret : text_);
    setContentSize(label_->getContentSize());
    label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}
