#pragma once

#include <memory>
#include <string>

#include "engine/GlyphLayout.h"
#include "engine/Node.h"
#include "engine/TextHAlignment.h"

class BitmapFont;

/// Text in a bitmap font (.fnt). Its content size is the laid-out text block in points; the
/// alignment lines up the lines within it. Colour and opacity apply to every glyph. Anchor (0.5, 0.5).
///
///     auto score = Label::createWithBMFont(GameData.GetFontPath(2), "0");
///     score->setColor({0, 50, 150});
///     score->setOpacity(200);
class Label : public Node {
public:
    /// A label in the font at this path; a font that cannot be loaded is logged and leaves the
    /// label empty (size zero) rather than missing.
    static std::shared_ptr<Label> createWithBMFont(const std::string& fontPath, const std::string& text,
                                                   TextHAlignment alignment = TextHAlignment::Left);

    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    /// The glyphs in the label's own space (points).
    const GlyphLayout& getLayout() const { return layout_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;

private:
    void relayout();

    std::shared_ptr<const BitmapFont> font_;
    std::string text_;
    TextHAlignment alignment_ = TextHAlignment::Left;
    GlyphLayout layout_;
};

using LabelPtr = std::shared_ptr<Label>;
