#pragma once

#include <functional>
#include <memory>

#include "engine/Node.h"

/// A button of a menu: enabled or not, selected (pressed) or not, hovered (the desktop's pointer
/// rests on it, no button down) or not, and an action called with the item when it is activated. Opacity and
/// colour cascade to its children (images and labels). Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Calls the action when enabled.
    virtual void activate();
    /// The pressed look.
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    /// Shows or puts away the hover look.
    void setHovered(bool hovered);
    bool isHovered() const { return hovered_; }
    /// The item's rectangle in its parent's space (position, anchor and size; not scale).
    Rect rect() const;

protected:
    /// The hover look, shown or put away; nothing by default.
    virtual void showHover(bool) {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool hovered_ = false;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

/// Which one item shows the hover look, for a menu or a screen that presses its own buttons.
class MenuItemHover {
public:
    /// The item under the pointer, or null: the last one's look goes, this one's comes.
    void show(MenuItem* item);
    MenuItem* item() const { return item_.lock().get(); }

private:
    std::weak_ptr<MenuItem> item_;
};
