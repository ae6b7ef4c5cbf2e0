/*
 * Follows text from a bitmap font's description to drawn glyphs: parsing, laying out lines in font
 * pixels, then labels that turn those pixels into points and hand quads to the renderer. The font
 * cases use the parser on its own, while the label cases set up an engine driver and in-memory
 * assets before creating a label. Labels drawn with a system font are checked the same way, by the
 * size of the rendered text.
 */
#include <gtest/gtest.h>

#include "FakeAssets.h"
#include "LogCapture.h"
#include "RecordingRenderer.h"
#include "engine/BitmapFont.h"
#include "engine/Director.h"
#include "engine/EngineTestDriver.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SystemFontLabel.h"

namespace {

// Two glyphs: "A" 10 px wide advancing 12, "b" 8 px wide advancing 9 and hanging 2 px lower;
// "A" then "b" kern by -2.
const char* const kFont =
    "info face=\"Test Sans\" size=20 bold=0 italic=0\r\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"test_0.png\"\n"
    "chars count=2\n"
    "char id=65 x=1 y=2 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=98 x=20 y=2 width=8 height=16 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=98 amount=-2\n";

TEST(BitmapFontTest, ParsesTheTextFormat) {
    const auto font = BitmapFont::parse(kFont);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->getLineHeight(), 20);
    EXPECT_EQ(font->getPageFiles(), std::vector<std::string>{"test_0.png"});
    // Glyphs are looked up by character code: 'b' is id 98 in the sample, and the kerning pair 65,
    // 98 is 'A' then 'b'.
    const auto* glyph = font->findGlyph('b');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->pageRect, Rect(20, 2, 8, 16));
    EXPECT_EQ(glyph->yOffset, 4);
    EXPECT_EQ(font->kerning('A', 'b'), -2);
    EXPECT_EQ(font->findGlyph('z'), nullptr);
}

TEST(BitmapFontTest, BrokenFilesAreRefusedWithAReason) {
    LogCapture log;
    EXPECT_FALSE(BitmapFont::parse("").has_value());
    EXPECT_FALSE(
        BitmapFont::parse("common lineHeight=20\npage id=0 file=\"a.png\"\nchar id=x y=1\n").has_value());
    EXPECT_TRUE(log.contains("Bitmap font: bad char line 3"));
    // This char line is well formed, but no page is declared, so the font is refused for what is
    // missing and not for a bad line.
    EXPECT_FALSE(
        BitmapFont::parse("common lineHeight=20\nchar id=65 x=0 y=0 width=1 height=1\n").has_value());
    EXPECT_TRUE(log.contains("Bitmap font: missing line height, pages or characters"));
}

TEST(BitmapFontTest, LaysOutLinesWithKerningAndAlignment) {
    const auto font = BitmapFont::parse(kFont);
    ASSERT_TRUE(font.has_value());
    // "Ab": A at 0 (+1 offset), advance 12, kern -2, b at 10; width = 10 + 9 = 19.
    const GlyphLayout single = font->layout("Ab", TextHAlignment::Left);
    EXPECT_EQ(single.size, Size(19, 20));
    ASSERT_EQ(single.glyphs.size(), 2u);
    // Heights are measured up from the bottom of the line: 20 − 2 − 14 = 4 for A and 20 − 4 − 16 =
    // 0 for b.
    EXPECT_EQ(single.glyphs[0].quad, Rect(1, 4, 10, 14));
    EXPECT_EQ(single.glyphs[1].quad, Rect(10, 0, 8, 16));

    // Two lines, the short one centred under the long one; unknown characters are left out.
    const GlyphLayout centred = font->layout("Ab\nz?A", TextHAlignment::Center);
    EXPECT_EQ(centred.size, Size(19, 40));
    ASSERT_EQ(centred.glyphs.size(), 3u);
    // The first line sits one line height above the second, so A is at 4 + 20 = 24 here and at 4
    // below.
    EXPECT_EQ(centred.glyphs[0].quad.origin, Vec2(1, 24));
    // With z and ? left out the second line is A alone, 12 wide by its advance, so centring shifts
    // it by (19 − 12) / 2 = 3.5.
    EXPECT_EQ(centred.glyphs[2].quad.origin, Vec2(1 + 3.5f, 4));
    const GlyphLayout right = font->layout("Ab\nA", TextHAlignment::Right);
    EXPECT_EQ(right.glyphs[2].quad.origin, Vec2(1 + 7, 4));
}

TEST(LabelTest, LabelsTakeTheirSizeInPointsAndDrawTintedGlyphQuads) {
    EngineTestDriver driver({720, 1280}, 2.0f);
    FakeAssets assets;
    assets.addFile("IPad/fonts/2.fnt", kFont);
    // The font names its page only as test_0.png; the image is found beside the .fnt file, so it
    // is added under that folder.
    assets.addImage("IPad/fonts/test_0.png", {64, 64});
    auto label = Label::createWithBMFont("IPad/fonts/2.fnt", "Ab");
    // At a content scale of 2 the 19 by 20 pixel layout becomes 9.5 by 10 points.
    EXPECT_EQ(label->getContentSize(), Size(9.5f, 10));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setColor({0, 50, 150});
    label->setOpacity(200);
    label->setPosition(100, 100);

    auto scene = Scene::create();
    scene->addChild(label);
    driver.runScene(scene);
    RecordingRenderer renderer;
    Director::instance().drawScene(renderer);
    ASSERT_EQ(renderer.quads.size(), 2u);
    const RenderQuad& b = renderer.quads[1];
    EXPECT_EQ(b.vertices[0].color, Color4B(0, 50, 150, 200));
    // b's lower-left corner: label corner (95.25, 95) + (5, 0) points.
    EXPECT_EQ(b.vertices[0].position, Vec2(100.25f, 95));
    // Texture rows count downwards, so the quad's lower-left corner takes the glyph's bottom row,
    // 2 + 16 = 18, and its upper-right corner takes row 2.
    EXPECT_EQ(b.vertices[0].texturePixel, Vec2(20, 18));
    EXPECT_EQ(b.vertices[2].texturePixel, Vec2(28, 2));

    label->setString("A");
    EXPECT_EQ(label->getContentSize(), Size(6, 10));
}

TEST(LabelTest, AMissingFontLeavesAnEmptyLabel) {
    EngineTestDriver driver;
    FakeAssets assets;
    LogCapture log;
    auto label = Label::createWithBMFont("fonts/9.fnt", "Level 3");
    // A font that cannot be read still yields a label, so callers get an object of no size and a
    // log line instead of null.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(log.contains("Bitmap font: cannot read fonts/9.fnt"));
}

TEST(LabelTest, SystemFontLabelsAreSizedByTheRenderedText) {
    EngineTestDriver driver({720, 1280}, 2.0f);
    FakeAssets assets;
    auto label = SystemFontLabel::create("Credits", "Arial", 16);
    // The text is rendered at 56 by 16 pixels, which the scale of 2 halves.
    EXPECT_EQ(label->getContentSize(), Size(28, 8));
    label->setString("Hi");
    EXPECT_EQ(label->getContentSize(), Size(8, 8));
    LogCapture log;
    // The fake font source returns null for names other than Arial, which leaves the label without
    // a size.
    EXPECT_EQ(SystemFontLabel::create("x", "Nowhere Sans", 12)->getContentSize(), Size(0, 0));
    EXPECT_TRUE(log.contains("SystemFontLabel: no font Nowhere Sans"));
}

}  // namespace
