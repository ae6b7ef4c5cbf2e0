#pragma once

#include <memory>

#include "engine/MenuItem.h"

/// A button shown by images: the normal one, the selected one while pressed, the disabled one
/// while disabled (each optional but the normal one); hovered, the normal image swells a little. The images
/// are children at (0, 0) with anchor (0, 0), the normal image first; the item takes the normal image's size.
///
///     auto play = MenuItemSprite::create(normal, pressed, nullptr, [this](Node* sender) { onPlay(sender);
///     });
class MenuItemSprite : public MenuItem {
public:
    static std::shared_ptr<MenuItemSprite> create(NodePtr normalImage, NodePtr selectedImage,
                                                  NodePtr disabledImage = nullptr,
                                                  Callback callback = nullptr);

    void setNormalImage(NodePtr image);
    void setSelectedImage(NodePtr image);
    void setDisabledImage(NodePtr image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void showHover(bool hovered) override;

private:
    void replaceImage(NodePtr& slot, NodePtr image);
    void showImages();

    NodePtr normal_;
    NodePtr selected_;
    NodePtr disabled_;
};

using MenuItemSpritePtr = std::shared_ptr<MenuItemSprite>;
