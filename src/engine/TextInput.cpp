/*
 * Passes typed text and erasures to the one focused field, and switches the host's text input on
 * when the focus is first taken, not when it moves from one field to another.
 */
#include "engine/TextInput.h"

#include "engine/TextField.h"

void TextInput::focus(TextField* field) {
    const bool wasActive = isActive();
    focused_ = field;
    if (!wasActive && field) {
        activate(true);
    }
}

void TextInput::release(TextField* field) {
    // A field that has already lost the focus to another must not turn the input off for the new
    // one.
    if (focused_ && focused_ == field) {
        focused_ = nullptr;
        activate(false);
    }
}

bool TextInput::type(const std::string& text) {
    if (!focused_) {
        return false;
    }
    focused_->insertText(text);
    return true;
}

bool TextInput::erase() {
    if (!focused_) {
        return false;
    }
    focused_->eraseLast();
    return true;
}

void TextInput::activate(bool active) const {
    if (activation_) {
        activation_(active);
    }
}
