/*
 * Builds sprites from image files or ready textures and draws the chosen rectangle as one quad.
 * The rectangle is kept in points and turned into texture pixels only when drawing, through the
 * director's content scale factor. Both texture paths end in setTextureRect, which keeps the
 * content size in step with the rectangle.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/Quads.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureSource.h"
#include "platform/Log.h"

namespace {

// A missing texture source counts as a failed load: it is logged and null is returned, which the
// create overloads pass on to their caller.
std::shared_ptr<Texture> loadImage(const std::string& path) {
    TextureSource* source = Director::instance().getTextureSource();
    auto texture = source != nullptr ? source->loadTexture(path) : nullptr;
    if (!texture) {
        Log::print("Sprite: cannot load image %s", path.c_str());
    }
    return texture;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& path) {
    auto texture = loadImage(path);
    auto sprite = texture ? createWithTexture(std::move(texture)) : nullptr;
    if (sprite) {
        sprite->setImageFile(path);
    }
    return sprite;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& path, const Rect& rect) {
    auto texture = loadImage(path);
    auto sprite = texture ? createWithTexture(std::move(texture), rect) : nullptr;
    if (sprite) {
        sprite->setImageFile(path);
    }
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect) {
    auto sprite = create();
    // Sets the field directly, since setTexture would first select the whole image, only for the
    // rectangle to replace it.
    sprite->texture_ = std::move(texture);
    sprite->setTextureRect(rect);
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    const Size pixels = texture_ ? texture_->pixelSize() : Size{};
    const float scale = Director::instance().getContentScaleFactor();
    // At a scale factor of 2, an image of 200 x 100 pixels becomes 100 x 50 points. A null texture
    // gives an empty rectangle and so a zero content size.
    setTextureRect({0, 0, pixels.width / scale, pixels.height / scale});
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) {
    if (!texture_) {
        return;
    }
    const float scale = Director::instance().getContentScaleFactor();
    // Goes back from points to pixels: at scale 2, origin (10, 20) with size 50 x 40 reads from
    // (20, 40) with size 100 x 80.
    const Rect pixels(textureRect_.origin * scale,
                      {textureRect_.size.width * scale, textureRect_.size.height * scale});
    const Size size = textureRect_.size;
    renderer.drawQuad(Quads::textured(texture_.get(), pixels, nodeToWorld, {0, 0, size.width, size.height},
                                      Color4B(color, opacity), flippedX_, flippedY_));
}
