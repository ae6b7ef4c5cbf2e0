#pragma once

#include <functional>
#include <memory>

#include "engine/Node.h"

/// A button of a menu: enabled or not, selected (pressed) or not, and an action called with the
/// item when it is activated. Opacity and colour cascade to its children (images and labels).
/// Anchor (0.5, 0.5).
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
    /// The item's rectangle in its parent's space (position, anchor and size; not scale).
    Rect rect() const;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;
