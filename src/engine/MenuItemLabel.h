#pragma once

#include <memory>

#include "engine/Color3B.h"
#include "engine/MenuItem.h"

/// A text button: a label (bitmap or system font) as its child at (0, 0) with anchor (0, 0). It
/// takes the label's size unless given another; while disabled the label turns gray; hovered, it
/// swells a little.
class MenuItemLabel : public MenuItem {
public:
    static std::shared_ptr<MenuItemLabel> create(NodePtr label, Callback callback = nullptr);

    void setLabel(NodePtr label);
    Node* getLabel() const { return label_.get(); }
    void setEnabled(bool enabled) override;

protected:
    void showHover(bool hovered) override;

private:
    NodePtr label_;
    Color3B enabledColor_;
};

using MenuItemLabelPtr = std::shared_ptr<MenuItemLabel>;
