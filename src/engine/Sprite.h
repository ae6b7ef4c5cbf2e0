#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Rect.h"

class Texture;

/// An image, or a rectangle cut from one. Its content size is the rectangle in points (image
/// pixels ÷ the content scale factor); colour tints it and opacity fades it. Anchor (0.5, 0.5).
/// Setting another content size changes the box used for the anchor, bounds and hit tests, not
/// the image, which stays the size of its rectangle at the node's lower-left corner.
///
///     auto potion = Sprite::create("IPhone/Potions/green_potion.png");
///     if (potion) { potion->setColor({150, 170, 255}); }
class Sprite : public Node {
public:
    /// An empty sprite (no image, size zero).
    static std::shared_ptr<Sprite> create();
    /// The whole image, or null (logged) when it cannot be loaded.
    static std::shared_ptr<Sprite> create(const std::string& path);
    /// A rectangle of the image in points from its top-left corner, or null when it cannot be loaded.
    static std::shared_ptr<Sprite> create(const std::string& path, const Rect& rect);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect);

    Sprite();

    /// Shows the whole of a new image and takes its size.
    void setTexture(std::shared_ptr<Texture> texture);
    Texture* getTexture() const { return texture_.get(); }
    /// The part of the image shown, in points from its top-left corner; sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    /// Mirrors the image (not the children).
    /// The image file the sprite shows, as the game named it ("IPad/Potions/red_potion.png"); empty
    /// for a sprite made from a texture alone. Tools describe sprites by it.
    const std::string& getImageFile() const { return imageFile_; }
    void setImageFile(std::string file) { imageFile_ = std::move(file); }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect textureRect_;
    std::string imageFile_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;
