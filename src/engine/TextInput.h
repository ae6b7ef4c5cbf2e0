#pragma once

#include <functional>
#include <string>

class TextField;

/// The keyboard's text on its way to the one text field that has the focus. The host turns its
/// text input on while a field has the focus (on a phone or in a browser that shows the
/// on-screen keyboard) and hands over what the player types; the field shows it.
///
///     director.getTextInput().setActivation([](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput();
///     });
///     // on SDL_TEXTINPUT:
///     director.getTextInput().type(event.text.text);
class TextInput {
public:
    /// The host's switch, called with true when a field takes the focus and false when none has it.
    void setActivation(std::function<void(bool active)> activation) { activation_ = std::move(activation); }

    /// The field now takes what is typed (not owned; it gives the focus up before it goes).
    void focus(TextField* field);
    /// The field gives the focus up, if it has it.
    void release(TextField* field);
    bool isActive() const { return focused_ != nullptr; }
    TextField* focused() const { return focused_; }

    /// Types UTF-8 text into the focused field; false when no field has the focus.
    bool type(const std::string& text);
    /// Erases the last character of the focused field; false when no field has the focus.
    bool erase();

private:
    void activate(bool active) const;

    TextField* focused_ = nullptr;
    std::function<void(bool)> activation_;
};
