// A line of typed text: what the keyboard's text puts in, what a backspace takes out, and who
// holds the focus.
#include "engine/TextField.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

// Records each switch of the host's text input, starting from a reset Director so that no focus or
// scene carries over between tests.
class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest() {
        Director::instance().reset();
        Director::instance().getTextInput().setActivation([this](bool on) { switches.push_back(on); });
    }
    ~TextFieldTest() override {
        // The callback captures this fixture, so it is removed before the reset and before
        // switches is destroyed.
        Director::instance().getTextInput().setActivation(nullptr);
        Director::instance().reset();
    }

    std::vector<bool> switches;
};

TEST_F(TextFieldTest, TypedTextStopsAtTheLimitAndKeepsWholeCharacters) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // A hex escape takes in every hex digit after it, so a letter from a to f may not directly
    // follow one in these strings.
    const Case cases[] = {
        {"Ada", "Ada"},
        {"Zoë Ünal", "Zoë Ünal"},                                          // two-byte letters count once
        {"abcdefghijkl", "abcdefgh"},                                      // the limit is 8 characters
        {"ab\tc\nd\x7f", "abcd"},                                          // control characters are left out
        {"a\xC3", "a"},                                                    // a sequence cut short
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},  // three and four bytes
    };
    for (const Case& c : cases) {
        // A new field for each case, so the limit of 8 counts from empty.
        auto field = TextField::create("missing.fnt", 8);
        field->insertText(c.typed);
        EXPECT_EQ(field->getText(), c.kept) << c.typed;
    }
}

TEST_F(TextFieldTest, ABackspaceErasesOneWholeCharacter) {
    auto field = TextField::create("missing.fnt", 20);
    field->setText("Zoë");
    // The last letter takes two bytes in UTF-8, and both must go at once.
    field->eraseLast();
    EXPECT_EQ(field->getText(), "Zo");
    field->eraseLast();
    field->eraseLast();
    // Two letters were left for three calls, so this one meets an empty field and must do nothing.
    field->eraseLast();
    EXPECT_EQ(field->getText(), "");
}

TEST_F(TextFieldTest, TheFocusedFieldTakesTheTypingUntilItLeavesTheScene) {
    TextInput& input = Director::instance().getTextInput();
    EXPECT_FALSE(input.type("lost")) << "no field has the focus";

    auto scene = Scene::create();
    auto field = TextField::create("missing.fnt", 20);
    scene->addChild(field);
    Director::instance().runWithScene(scene);
    field->focus();
    EXPECT_TRUE(input.type("Bo"));
    EXPECT_TRUE(input.type("b"));
    EXPECT_TRUE(input.erase());
    EXPECT_EQ(field->getText(), "Bo");
    // The caret belongs to the label alone; the field's own text stays free of it.
    EXPECT_EQ(field->getLabel()->getString(), "Bo_") << "the caret shows while it has the focus";

    field->removeFromParentAndCleanup(true);
    // Leaving the scene gives up the focus without a separate call, so later typing is refused and
    // the text stays.
    EXPECT_FALSE(input.isActive());
    EXPECT_FALSE(input.type("x"));
    EXPECT_EQ(field->getText(), "Bo");
    EXPECT_EQ(switches, (std::vector<bool>{true, false})) << "the host's text input went on, then off";
}

}  // namespace
