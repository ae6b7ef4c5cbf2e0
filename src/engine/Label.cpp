/*
 * Keeps a laid-out list of glyphs in step with the text and alignment, and draws from it. Changes
 * go through relayout, which takes glyph positions from the font in pixels, converts them to
 * points and sets the content size; draw only turns the stored result into textured quads.
 */
#include "engine/Label.h"

#include "engine/BitmapFont.h"
#include "engine/Director.h"
#include "engine/Quads.h"
#include "engine/Renderer.h"

std::shared_ptr<Label> Label::createWithBMFont(const std::string& fontPath, const std::string& text,
                                               TextHAlignment alignment) {
    auto& director = Director::instance();
    auto label = std::make_shared<Label>();
    label->font_ =
        director.getBitmapFontCache().load(fontPath, director.getFileSource(), director.getTextureSource());
    label->text_ = text;
    label->alignment_ = alignment;
    // The fields above were set directly, not through the setters, so the first layout has to be
    // asked for here.
    label->relayout();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        relayout();
    }
}

void Label::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

void Label::relayout() {
    // Without a font the layout stays empty and the content size becomes zero.
    layout_ = {};
    if (font_) {
        layout_ = font_->layout(text_, alignment_);
    }
    // Font pixels become points the way image pixels do.
    const float scale = Director::instance().getContentScaleFactor();
    // Only the quads and the block size are scaled; pageRect stays in page pixels because it
    // selects part of the texture. At a scale factor of 2, a glyph 30 pixels wide becomes 15
    // points wide.
    for (auto& glyph : layout_.glyphs) {
        glyph.quad = {glyph.quad.origin * (1 / scale),
                      {glyph.quad.size.width / scale, glyph.quad.size.height / scale}};
    }
    layout_.size = {layout_.size.width / scale, layout_.size.height / scale};
    setContentSize(layout_.size);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) {
    if (!font_) {
        return;
    }
    for (const auto& glyph : layout_.glyphs) {
        // A glyph whose page has no texture is skipped, and the others are still drawn.
        if (const Texture* page = font_->getPageTexture(glyph.page)) {
            renderer.drawQuad(
                Quads::textured(page, glyph.pageRect, nodeToWorld, glyph.quad, Color4B(color, opacity)));
        }
    }
}
