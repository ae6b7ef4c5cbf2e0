// Menu items: the base button, image buttons and text buttons.
#include "engine/MenuItem.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

namespace {

constexpr Color3B kDisabledTextColor{126, 126, 126};
// How much a hovered button's image grows: enough to see, not enough to touch its neighbours.
constexpr float kHoverSwell = 1.06f;

// Grows an image of a button about its own centre, or shrinks it back. The image's anchor is
// its lower-left corner, so the corner moves by half the growth. A sprite draws its picture at
// the size of its rectangle, whatever content size it was given.
void swell(Node* image, bool grow) {
    if (image == nullptr) {
        return;
    }
    const float factor = grow ? kHoverSwell : 1.0f / kHoverSwell;
    const auto* sprite = dynamic_cast<const Sprite*>(image);
    const Size size = sprite ? sprite->getTextureRect().size : image->getContentSize();
    const Vec2 before{size.width * image->getScaleX(), size.height * image->getScaleY()};
    image->setScale(image->getScaleX() * factor, image->getScaleY() * factor);
    const Vec2 after{size.width * image->getScaleX(), size.height * image->getScaleY()};
    image->setPosition(image->getPosition() - (after - before) * 0.5f);
}

}  // namespace

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        // The action may remove this item; keep it alive until the call returns.
        const std::shared_ptr<Node> keepAlive = handle();
        const Callback callback = callback_;
        callback(this);
    }
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::setHovered(bool hovered) {
    if (hovered != hovered_) {
        hovered_ = hovered;
        showHover(hovered);
    }
}

Rect MenuItem::rect() const {
    const Vec2 anchor = getAnchorPointInPoints();
    return {getPosition() - anchor, getContentSize()};
}

void MenuItemHover::show(MenuItem* item) {
    const auto current = item_.lock();
    if (current.get() == item) {
        return;
    }
    if (current) {
        current->setHovered(false);
    }
    item_.reset();
    if (item != nullptr) {
        item_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
        item->setHovered(true);
    }
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(NodePtr normalImage, NodePtr selectedImage,
                                                       NodePtr disabledImage, Callback callback) {
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(std::move(normalImage));
    item->setSelectedImage(std::move(selectedImage));
    item->setDisabledImage(std::move(disabledImage));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::replaceImage(NodePtr& slot, NodePtr image) {
    if (slot) {
        removeChild(slot.get(), true);
    }
    slot = std::move(image);
    if (slot) {
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot);
    }
    showImages();
}

void MenuItemSprite::setNormalImage(NodePtr image) {
    replaceImage(normal_, std::move(image));
    setContentSize(normal_ ? normal_->getContentSize() : Size{});
    // A new image of a hovered button takes the hover look the old one had.
    if (isHovered()) {
        swell(normal_.get(), true);
    }
}

void MenuItemSprite::setSelectedImage(NodePtr image) {
    replaceImage(selected_, std::move(image));
}

void MenuItemSprite::setDisabledImage(NodePtr image) {
    replaceImage(disabled_, std::move(image));
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

void MenuItemSprite::showHover(bool hovered) {
    swell(normal_.get(), hovered);
}

void MenuItemSprite::showImages() {
    const bool pressed = isEnabled() && isSelected() && selected_;
    const bool greyedOut = !isEnabled() && disabled_;
    if (normal_) {
        normal_->setVisible(!pressed && !greyedOut);
    }
    if (selected_) {
        selected_->setVisible(pressed);
    }
    if (disabled_) {
        disabled_->setVisible(greyedOut);
    }
}

std::shared_ptr<MenuItemLabel> MenuItemLabel::create(NodePtr label, Callback callback) {
    auto item = std::make_shared<MenuItemLabel>();
    item->setLabel(std::move(label));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemLabel::setLabel(NodePtr label) {
    if (label_) {
        removeChild(label_.get(), true);
    }
    label_ = std::move(label);
    if (label_) {
        label_->setAnchorPoint({0, 0});
        label_->setPosition(0, 0);
        enabledColor_ = label_->getColor();
        addChild(label_);
        setContentSize(label_->getContentSize());
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (label_ && enabled != isEnabled()) {
        if (!enabled) {
            enabledColor_ = label_->getColor();
        }
        label_->setColor(enabled ? enabledColor_ : kDisabledTextColor);
    }
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::showHover(bool hovered) {
    swell(label_.get(), hovered);
}
