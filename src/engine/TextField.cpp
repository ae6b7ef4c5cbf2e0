/*
 * Keeps typed text as UTF-8 and shows it through a child label. Edits and focus calls finish in
 * show, which rebuilds the label's string, adds the caret if focused and fits the field to the
 * label.
 */
#include "engine/TextField.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "platform/Utf8.h"

namespace {

// The caret is a character every font of the game has.
constexpr const char* kCaret = "_";

}  // namespace

std::shared_ptr<TextField> TextField::create(const std::string& fontPath, size_t maxCharacters) {
    auto field = std::make_shared<TextField>();
    field->setAnchorPoint({0.5f, 0.5f});
    auto label = Label::createWithBMFont(fontPath, "");
    // Only a raw pointer is kept; the label lives on as a child of the field.
    field->label_ = label.get();
    field->maxCharacters_ = maxCharacters;
    field->addChild(label);
    field->show();
    return field;
}

TextField::~TextField() {
    // Covers a focused field destroyed without onExit, so the text input is not left with a
    // dangling pointer.
    Director::instance().getTextInput().release(this);
}

void TextField::setText(const std::string& text) {
    text_.clear();
    // Uses the same filter and limit as typing; an empty text still refreshes the label.
    insertText(text);
}

void TextField::insertText(const std::string& utf8) {
    size_t at = 0;
    while (at < utf8.size() && utf8Length(text_) < maxCharacters_) {
        const size_t length = utf8SequenceLength(utf8, at);
        // A broken byte is skipped alone, so valid characters after it are still read.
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

// Pops bytes back to the lead byte: for "aé" (61 C3 A9) it removes A9, then C3, and leaves "a".
void TextField::eraseLast() {
    while (!text_.empty()) {
        const auto byte = static_cast<unsigned char>(text_.back());
        text_.pop_back();
        if (!utf8IsContinuation(byte)) {
            break;
        }
    }
    show();
}

void TextField::focus() {
    Director::instance().getTextInput().focus(this);
    // Must follow the focus call, because show asks hasFocus whether to add the caret.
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
