/*
 * Checks which images, decorations and particle colour a potion gets, and how it leaves the board
 * by popping, being collected or fading. The fixture puts fake textures and files and a silent
 * audio engine behind global singletons, so images are compared by path and sounds are read back
 * from a list. Animations move only when a test advances frames, 60 to the second, so each
 * duration here is a frame count. Flags are often checked right after a call and removal only some
 * frames later, because the two happen at different times.
 */
#include "level/CCPotion.h"

#include <gtest/gtest.h>

#include <set>

#include "LogCapture.h"
#include "engine/ColorBrightness.h"
#include "engine/Director.h"
#include "engine/FileSource.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioEngine.h"
#include "level/LevelSceneTags.h"
#include "level/PopBurst.h"
#include "state/CGameData.h"

namespace {

class NamedTexture : public Texture {
public:
    explicit NamedTexture(std::string imagePath) : path(std::move(imagePath)) {}
    Size pixelSize() const override { return {40, 48}; }
    std::string path;
};

/// Every image exists (40 × 48) except those listed as missing; remembers what was loaded.
class Assets : public TextureSource, public FileSource {
public:
    std::shared_ptr<Texture> loadTexture(const std::string& path) override {
        return missing.count(path) ? nullptr : std::make_shared<NamedTexture>(path);
    }
    std::optional<std::string> readFile(const std::string&) override { return std::nullopt; }
    // Names pass through unchanged, so the paths that tests compare or list as missing must match
    // the requested ones exactly.
    std::string fullPathForFilename(const std::string& name) const override { return name; }
    const std::string& getWritablePath() const override { return writable; }

    std::set<std::string> missing;
    // Power, gray and white variants are expected under this folder and plain images under
    // GameData.resourceDir, so the prefix of a path shows which kind was loaded.
    std::string writable = "/save/";
};

// The cast holds because Assets makes every texture here a NamedTexture. A null sprite gives an
// empty string, but a sprite passed in must have a texture.
std::string imageOf(const Sprite* sprite) {
    return sprite ? static_cast<const NamedTexture*>(sprite->getTexture())->path : "";
}

// Counts the reports instead of setting a flag, so that a second report for the same pop would
// show.
class Listener : public CCPotionListener {
public:
    void OnUpdateTileCompleted() override { ++completed; }
    int completed = 0;
};

class Potion : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        director.setTextureSource(&assets);
        director.setFileSource(&assets);
        Audio::install(&audio);
        GameData.resourceDir = "IPad/";
        GameData.soundOn = true;
        GameData.soundFxVolume = 0.5f;
        scene = Scene::create();
        director.runWithScene(scene);
    }
    // The fakes are members of the fixture and die with it, so the singletons must let go of them
    // here or they would keep dangling pointers into the next test.
    void TearDown() override {
        director.reset();
        director.setTextureSource(nullptr);
        director.setFileSource(nullptr);
        Audio::install(nullptr);
    }

    // Hands back null when creation fails, so a test can assert on it. The potion joins the
    // running scene, which lets frame steps reach it and lets getParent() tell whether it has been
    // removed.
    CCPotionPtr onBoard(const std::string& name, char code, int type) {
        auto potion = CCPotion::create(name, code, type, 0.8f);
        if (potion) {
            scene->addChild(potion);
        }
        return potion;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    LogCapture quiet;
    Assets assets;
    SilentAudioEngine audio;
    Director& director = Director::instance();
    std::shared_ptr<Scene> scene;
};

TEST_F(Potion, AColourPotionBubblesInItsTint) {
    auto potion = onBoard("red_potion.png", 'R', CCPotion::kTypeNormal);
    ASSERT_TRUE(potion);
    EXPECT_EQ(imageOf(potion.get()), "IPad/Potions/red_potion.png");
    EXPECT_FLOAT_EQ(potion->getScale(), 0.8f);
    EXPECT_EQ(potion->decorationCount(), 4u);
    EXPECT_EQ(potion->getParticleColour(), Color3B(255, 200, 200));
    EXPECT_EQ(potion->getPowerOverlay(), nullptr);
}

struct PowerCase {
    int type;
    const char* overlay;
    size_t decorations;
};

class PowerPotion : public Potion, public ::testing::WithParamInterface<PowerCase> {};

// No frame is advanced and the potion joins no scene: the overlay and all decorations must be in
// place when create() returns.
TEST_P(PowerPotion, ShowsItsVariantAndDecorations) {
    auto potion = CCPotion::create("blue_potion.png", 'B', GetParam().type, 0.8f);
    ASSERT_TRUE(potion);
    EXPECT_EQ(potion->getType(), GetParam().type);
    EXPECT_EQ(imageOf(potion->getPowerOverlay()), GetParam().overlay);
    EXPECT_EQ(potion->decorationCount(), GetParam().decorations);
}

// The bomb shows the bomb variant, the zap the super variant, the super the zap variant.
INSTANTIATE_TEST_SUITE_P(Types, PowerPotion,
                         ::testing::Values(PowerCase{CCPotion::kTypeBomb, "/save/bomb_blue_potion.png", 8},
                                           PowerCase{CCPotion::kTypeZap, "/save/super_blue_potion.png", 8},
                                           PowerCase{CCPotion::kTypeSuper, "/save/zap_blue_potion.png", 8}));

TEST_F(Potion, ASuperPotionTurnsItsOwnImageGray) {
    auto potion = onBoard("green_potion.png", 'G', CCPotion::kTypeNormal);
    // A power given to an existing potion takes effect within the call, image and type alike, as
    // no frame runs before the checks.
    potion->startPowerUp(CCPotion::kTypeSuper);
    EXPECT_EQ(imageOf(potion.get()), "/save/gray_green_potion.png");
    EXPECT_EQ(potion->getType(), CCPotion::kTypeSuper);
}

TEST_F(Potion, PoisonHasNoDecorationsAndWhiteParticles) {
    auto potion = CCPotion::create("poison_potion.png", 'X', CCPotion::kTypeNormal, 1.0f);
    ASSERT_TRUE(potion);
    // Normal was asked for, yet the result is poison: the type argument does not decide here.
    EXPECT_EQ(potion->getType(), CCPotion::kTypePoison);
    EXPECT_EQ(potion->decorationCount(), 0u);
    EXPECT_EQ(potion->getParticleColour(), Color3B::white());
}

TEST_F(Potion, AnEmptyPotionNeverShowsAPower) {
    // Bomb is passed on purpose, since on a colour potion it brings an overlay and 8 decorations.
    auto potion = CCPotion::create("empty_potion.png", 'E', CCPotion::kTypeBomb, 1.0f);
    ASSERT_TRUE(potion);
    EXPECT_EQ(potion->decorationCount(), 0u);
    EXPECT_EQ(potion->getPowerOverlay(), nullptr);
    EXPECT_EQ(potion->getParticleColour(), Color3B::white());
}

TEST_F(Potion, AMissingImageMakesNoPotion) {
    assets.missing.insert("IPad/Potions/red_potion.png");
    EXPECT_EQ(CCPotion::create("red_potion.png", 'R', 1, 1.0f), nullptr);
}

TEST_F(Potion, MissingVariantsLeaveThePotionWithoutThem) {
    assets.missing.insert("/save/bomb_red_potion.png");
    assets.missing.insert("/save/white_red_potion.png");
    auto potion = onBoard("red_potion.png", 'R', CCPotion::kTypeBomb);
    ASSERT_TRUE(potion);
    EXPECT_EQ(potion->getPowerOverlay(), nullptr);
    EXPECT_EQ(CCPotion::toWhite(*potion), nullptr);
    // The gray variant is not listed as missing, so it still loads: each variant fails on its own.
    EXPECT_EQ(imageOf(CCPotion::toGrayScale(*potion).get()), "/save/gray_red_potion.png");
}

TEST_F(Potion, ACountedPopRemovesThePotionThenReportsOnce) {
    Listener listener;
    auto counted = onBoard("red_potion.png", 'R', CCPotion::kTypeNormal);
    // A bomb, so that the sound tells the two pops apart: the single effect recorded is the
    // bomb's, and the normal pop adds none.
    auto uncounted = onBoard("red_potion.png", 'R', CCPotion::kTypeBomb);
    counted->setListener(&listener);
    // Both potions share the listener, so a final count of 1 also shows that pop(false) reports
    // nothing.
    uncounted->setListener(&listener);
    counted->pop(true);
    uncounted->pop(false);
    EXPECT_TRUE(counted->isPopping());
    EXPECT_EQ(counted->decorationCount(), 0u);

    // The 30 frames and the 10 after them make 40, about 0.667 s, so the pop's end at 0.5475 s
    // falls between the two checks.
    director.advanceFrames(30);  // 0.5 s: still fading
    EXPECT_EQ(listener.completed, 0);
    EXPECT_NE(counted->getParent(), nullptr);
    director.advanceFrames(10);  // past 0.2975 + 0.25 s
    EXPECT_EQ(counted->getParent(), nullptr);
    EXPECT_EQ(uncounted->getParent(), nullptr);
    EXPECT_EQ(listener.completed, 1);
    // One more second, to catch a report that comes twice.
    director.advanceFrames(60);
    EXPECT_EQ(listener.completed, 1);
    ASSERT_EQ(audio.effects().size(), 1u);
    EXPECT_EQ(audio.effects()[0].path, "Audio/potion_bomb.wav");
    EXPECT_FLOAT_EQ(audio.effects()[0].gain, 0.5f);
}

TEST_F(Potion, AZapPopsAtHalfPitchAndSoundsOnlyWhenSoundIsOn) {
    onBoard("red_potion.png", 'R', CCPotion::kTypeZap)->pop(false);
    // With sound off the second pop must record nothing, which leaves the zap's effect alone in
    // the list. SetUp turns sound on again for the next test.
    GameData.soundOn = false;
    onBoard("red_potion.png", 'R', CCPotion::kTypeSuper)->pop(false);
    ASSERT_EQ(audio.effects().size(), 1u);
    EXPECT_EQ(audio.effects()[0].path, "Audio/potion_zap_pop.wav");
    EXPECT_FLOAT_EQ(audio.effects()[0].pitch, 0.5f);
}

TEST_F(Potion, CollectingAndFadingRemoveThePotion) {
    auto collected = onBoard("yellow_potion.png", 'Y', CCPotion::kTypeNormal);
    auto faded = onBoard("yellow_potion.png", 'Y', CCPotion::kTypeNormal);
    collected->setPosition(100, 200);
    collected->collect({300, 900});
    faded->fadeOut();
    EXPECT_TRUE(collected->isPopping() && faded->isPopping());
    // After 20 frames, a third of a second, the collected potion is still on its way; after 40
    // both are gone.
    director.advanceFrames(20);
    EXPECT_NE(collected->getParent(), nullptr);
    director.advanceFrames(20);
    EXPECT_EQ(collected->getParent(), nullptr);
    EXPECT_EQ(faded->getParent(), nullptr);
}

TEST_F(Potion, TheHintRunsUnderItsTagAndEnds) {
    auto potion = onBoard("orange_potion.png", 'O', CCPotion::kTypeNormal);
    potion->startHint(0.8f);
    EXPECT_TRUE(potion->isHintRunning());
    EXPECT_NE(potion->getActionByTag(CCPotion::kHintActionTag), nullptr);
    // Seven seconds are enough for the hint to end by itself, back at the scale it was given.
    director.advanceFrames(60 * 7);
    EXPECT_FALSE(potion->isHintRunning());
    EXPECT_FLOAT_EQ(potion->getScale(), 0.8f);

    potion->startHint(0.8f);
    director.advanceFrames(60 * 3 + 20);  // growing, half transparent
    // Stopped after 200 frames, about 3.3 s, the hint is midway, so stopHint() has to restore
    // scale and opacity itself.
    potion->stopHint(0.8f);
    EXPECT_EQ(potion->getActionByTag(CCPotion::kHintActionTag), nullptr);
    EXPECT_FALSE(potion->isHintRunning());
    EXPECT_FLOAT_EQ(potion->getScale(), 0.8f);
    EXPECT_EQ(potion->getOpacity(), 255);
}

TEST_F(Potion, DecorationsNeverDrawFromTheBoardsRandomSource) {
    // A copy of the generator's state. If nothing draws from the original in between, both give
    // the same next number at the end; a single draw would put them out of step.
    RandomSource board = GameData.randomSource;
    auto potion = onBoard("red_potion.png", 'R', CCPotion::kTypeNormal);
    potion->startPowerUp(CCPotion::kTypeBomb);
    director.advanceFrames(60 * 5);
    potion->pop(false);
    director.advanceFrames(60);
    EXPECT_EQ(GameData.randomSource.next(), board.next()) << "a seeded game would not replay its boards";
}

// Every pop throws the board's burst of dots in the potion's colour; they fly no longer than the
// pop, and the next pops take the dots that have landed instead of new ones.
TEST_F(Potion, PopsThrowTheBoardsBurstAndReuseItsDots) {
    auto burst = PopBurst::create();
    scene->addChild(burst, LevelZ::kPopBurst, LevelTag::kPopBurst);
    // Landed dots stay on as hidden children, so visibility and not the number of children tells
    // which are flying. The list keeps child order, so its front is a dot of the first pop.
    const auto flying = [&] {
        std::vector<const Node*> dots;
        for (const auto& dot : burst->getChildren()) {
            if (dot->isVisible()) {
                dots.push_back(dot.get());
            }
        }
        return dots;
    };
    auto first = onBoard("red_potion.png", 'R', CCPotion::kTypeNormal);
    auto second = onBoard("blue_potion.png", 'B', CCPotion::kTypeBomb);
    first->setPosition(100, 200);
    first->pop(false);
    second->pop(false);
    ASSERT_EQ(flying().size(), 2u * PopBurst::kDots);
    EXPECT_EQ(flying().front()->getPosition(), Vec2(100, 200));
    // The red potion's light red (255, 200, 200) made deeper: still red, no longer pale.
    const Color3B dot = flying().front()->getColor();
    EXPECT_GE(dot.r, 220);
    EXPECT_EQ(dot.g, dot.b);
    EXPECT_LT(dot.g, 160);

    director.advanceFrames(60 * PopBurst::kSeconds / 2);
    EXPECT_NE(flying().front()->getPosition(), Vec2(100, 200));
    // The second half of the flight, with two frames to spare.
    director.advanceFrames(60 * PopBurst::kSeconds / 2 + 2);
    EXPECT_TRUE(flying().empty());
    onBoard("green_potion.png", 'G', CCPotion::kTypeZap)->pop(false);
    EXPECT_EQ(flying().size(), static_cast<size_t>(PopBurst::kDots));
    // The third pop needs kDots and finds 2 * kDots landed, so the total must not grow.
    EXPECT_EQ(burst->dotCount(), 2u * PopBurst::kDots);
}

TEST(ColourBrightness, MultipliesAndCapsEachChannel) {
    // 220 * 1.25 is 275 and 255 * 1.25 is 318.75, both capped at 255, while 200 * 1.25 = 250 fits.
    EXPECT_EQ(adjustColorBrightNess({200, 220, 255}, 1.25f), Color3B(250, 255, 255));
    // 51 * 0.5 is 25.5 and gives 25: fractions are cut off, not rounded up.
    EXPECT_EQ(adjustColorBrightNess({200, 100, 51}, 0.5f), Color3B(100, 50, 25));
}

}  // namespace
