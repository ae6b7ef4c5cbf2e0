#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/Node.h"

class Label;

/// A line of text the player types, in a bitmap font, with a caret at its end while it has the
/// focus. It holds at most so many characters (code points); control characters and broken
/// UTF-8 are left out. It gives the focus up when it leaves the scene. Anchor (0.5, 0.5).
///
///     auto name = TextField::create(fontPath, 20);
///     panel->addChild(name);
///     name->focus();
class TextField : public Node {
public:
    static std::shared_ptr<TextField> create(const std::string& fontPath, size_t maxCharacters);

    TextField() = default;
    ~TextField() override;

    const std::string& getText() const { return text_; }
    void setText(const std::string& text);
    /// Appends what was typed, as far as the limit allows.
    void insertText(const std::string& utf8);
    /// Erases the last character (a whole code point).
    void eraseLast();

    /// Takes the director's text input.
    void focus();
    bool hasFocus() const;
    /// The label that shows the text and the caret.
    Label* getLabel() const { return label_; }

    void onExit() override;

private:
    void show();

    Label* label_ = nullptr;
    std::string text_;
    size_t maxCharacters_ = 0;
};
