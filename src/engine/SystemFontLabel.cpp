/*
 * Renders text to a texture when the label is created or its string changes, then draws that
 * texture as one quad each frame. The content size comes from the texture, converted from pixels
 * to points.
 */
#include "engine/SystemFontLabel.h"

#include "engine/Director.h"
#include "engine/Quads.h"
#include "engine/Renderer.h"
#include "engine/SystemFontSource.h"
#include "engine/Texture.h"
#include "platform/Log.h"

std::shared_ptr<SystemFontLabel> SystemFontLabel::create(const std::string& text, const std::string& fontName,
                                                         float fontSize, TextHAlignment alignment) {
    auto label = std::make_shared<SystemFontLabel>();
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->alignment_ = alignment;
    label->render();
    return label;
}

SystemFontLabel::SystemFontLabel() {
    setAnchorPoint({0.5f, 0.5f});
}

void SystemFontLabel::setString(const std::string& text) {
    // An equal string is skipped because each render asks the font source for the text again.
    if (text != text_) {
        text_ = text;
        render();
    }
}

void SystemFontLabel::render() {
    SystemFontSource* source = Director::instance().getSystemFontSource();
    texture_ = source != nullptr ? source->renderText(text_, fontName_, fontSize_) : nullptr;
    if (!texture_) {
        Log::print("SystemFontLabel: no font %s", fontName_.c_str());
        // Without a texture the label takes no room and draw does nothing, but the text is kept,
        // so a later change of string tries again.
        setContentSize({});
        return;
    }
    const Size pixels = texture_->pixelSize();
    const float scale = Director::instance().getContentScaleFactor();
    setContentSize({pixels.width / scale, pixels.height / scale});
}

void SystemFontLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                           Color3B color) {
    if (!texture_) {
        return;
    }
    const Size pixels = texture_->pixelSize();
    const Size size = getContentSize();
    // The whole texture is stretched over the current content size, so setting another size would
    // scale the text.
    renderer.drawQuad(Quads::textured(texture_.get(), {0, 0, pixels.width, pixels.height}, nodeToWorld,
                                      {0, 0, size.width, size.height}, Color4B(color, opacity)));
}
