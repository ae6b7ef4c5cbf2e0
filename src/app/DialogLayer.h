#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/dialogs/DialogPresenter.h"
#include "platform/Geometry.h"

class Label;
class LayerColor;
class MenuItemSprite;
class Sprite;
class TextField;

/// Tags of the dialog's nodes (the layer sits in the running scene).
namespace DialogTag {
constexpr int kLayer = 9100;
constexpr int kBackdrop = 9101;
constexpr int kPanel = 9102;
constexpr int kTitle = 9103;
constexpr int kMessage = 9104;
/// Yes, or the OK of a message.
constexpr int kYesButton = 9105;
constexpr int kNoButton = 9106;
/// The text field of a dialog that asks for text, and the box behind it.
constexpr int kTextField = 9107;
constexpr int kTextBox = 9108;
}  // namespace DialogTag

/// What the player sees of a dialog: a dimmed backdrop over the whole window, the popup panel
/// with the title and the message in the game's bitmap fonts, and a green Yes (or OK) and a red
/// No bubble button. It lays itself out again whenever the window's size changes. It shows and
/// presses its buttons; the presenter (GameDialogs) takes the touches and keys and answers.
class DialogLayer : public Layer {
public:
    static std::shared_ptr<DialogLayer> create(const DialogRequest& request);

    /// Places everything for a window of this size.
    void layOut(Size window);
    void update(float dt) override;

    /// The button under a window point (engine coordinates), or null.
    MenuItemSprite* buttonAt(Vec2 point) const;
    /// The answer a button stands for: true for Yes and OK.
    static bool answerOf(const MenuItemSprite& button);
    /// What was typed into a dialog that asks for text ("" for any other).
    std::string enteredText() const;

private:
    bool build(const DialogRequest& request);
    std::shared_ptr<MenuItemSprite> makeButton(const std::string& caption, bool yes);
    void layOutText(float panelWidth, float panelHeight);
    void layOutButtons(float panelWidth, float panelHeight);
    void addTextField(const DialogRequest& request);
    void layOutTextField(float panelWidth, float panelHeight);

    std::string message_;
    LayerColor* backdrop_ = nullptr;
    Sprite* panel_ = nullptr;
    Label* title_ = nullptr;
    Label* text_ = nullptr;
    MenuItemSprite* yes_ = nullptr;
    MenuItemSprite* no_ = nullptr;
    TextField* field_ = nullptr;
    LayerColor* fieldBox_ = nullptr;
    Size laidOutFor_;
};
