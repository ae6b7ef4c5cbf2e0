#include "BubbleShotScene.h"

#include <map>
#include <string>

#include "board/GameVocabulary.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "level/CCBubblePopup.h"
#include "level/CCBubblePopupScene.h"
#include "level/CCPotion.h"
#include "screens/SplashScene.h"
#include "state/CGameData.h"
#include "state/ScreenProfile.h"

namespace {

// Answers the bubble with the level's potions and otherwise does nothing.
class StandInLevelScene : public Layer, public CCBubblePopupScene {
public:
    // Gives null for a code that is not in the table, so a position is set only on a potion that
    // exists.
    std::shared_ptr<CCPotion> addTile(char code, Vec2 position, int type) override {
        static const std::map<char, const char*> images = {
            {CellCode::kRed, "red_potion.png"},       {CellCode::kYellow, "yellow_potion.png"},
            {CellCode::kBlue, "blue_potion.png"},     {CellCode::kGreen, "green_potion.png"},
            {CellCode::kOrange, "orange_potion.png"}, {CellCode::kViolet, "purple_potion.png"},
            {CellCode::kPoison, "poison_potion.png"}};
        const auto image = images.find(code);
        auto potion = image == images.end() ? nullptr : CCPotion::create(image->second, code, type, 1.0f);
        if (potion) {
            potion->setPosition(position);
        }
        return potion;
    }
    void setLevelRunning(bool) override {}
    void DisableShuffleButton() override {}
    void OnShuffle() override {}
    void OnPowerUpUnlocked() override {}
    void OnLevelCompletedFinished() override {}
    void chargeFailureToken() override {}
};

// The reset comes first, so that it cannot wipe the values set after it.
void prepareLevel(const BubbleShot& shot) {
    GameData.resetLevelRun();
    GameData.currentLevel = shot.level;
    for (size_t index = 0; index < shot.goals.size(); ++index) {
        // The place in the list is the goal's index: "goals-one" sets levelGoals[3] to 30 and the
        // three before it to 0.
        GameData.levelGoals[index] = shot.goals[index];
    }
    // A shot without a time limit gets -1.
    GameData.secondsLeft = shot.timed ? 90 : -1;
    GameData.failedInARow = shot.failedInARow;
    GameData.continues = 3;
    GameData.tokens = 5;
}

// Counts the entries above zero: "goals-three-timed" has 4, 25 and 12, so the result is 3.
int goalKindsOf(const BubbleShot& shot) {
    int kinds = 0;
    for (int count : shot.goals) {
        kinds += count > 0 ? 1 : 0;
    }
    return kinds;
}

}  // namespace

const std::vector<BubbleShot>& bubbleShots() {
    // Built on the first call and kept until exit, so references to a shot stay valid. Fields left
    // out at the end of an entry keep their defaults.
    static const std::vector<BubbleShot> shots = {
        {"goals-one", CCBubblePopup::kGoals, 3, {0, 0, 0, 30}},
        {"goals-three-timed", CCBubblePopup::kGoals, 41, {4, 0, 25, 0, 0, 0, 0, 0, 12}, true},
        {"goals-two", CCBubblePopup::kGoals, 57, {0, 0, 0, 0, 0, 0, 0, 18, 0, 3}},
        {"completed", CCBubblePopup::kCompleted, 12, {}},
        {"completed-bonus", CCBubblePopup::kCompleted, 1003, {}},
        {"failed", CCBubblePopup::kFailed, 12, {}, true},
        {"failed-seventh", CCBubblePopup::kFailed, 1004, {}, false, 7},
        {"shuffling", CCBubblePopup::kShuffling, 12, {}, false, 0, 20},
    };
    return shots;
}

std::shared_ptr<Scene> bubbleShotScene(const BubbleShot& shot) {
    SplashScene::writeGrayAndWhiteImages();
    SplashScene::writePowerUpImages();
    // Done before the scene is built, so whatever reads GameData on creation finds this shot's
    // values.
    prepareLevel(shot);

    auto scene = Scene::create();
    const Size window = Director::instance().getWinSize();
    scene->addChild(LayerColor::create({0, 100, 180, 255}, window.width, window.height), -5);
    auto level = std::make_shared<StandInLevelScene>();
    scene->addChild(level);
    // Nine cells make a side: cells of 40 give 360, and a window 400 wide then leaves 20 on the
    // left and right.
    const float side = 9.0f * static_cast<float>(cellSizeForScreen(GameData.portraitSize.width,
                                                                   GameData.landscapeSize.height));
    auto board = LayerColor::create({25, 25, 45, 255}, side, side);
    board->setPosition((window.width - side) / 2, (window.height - side) / 2);
    level->addChild(board);
    CCBubblePopup::create(shot.kind, 1.0f, board.get(), goalKindsOf(shot));
    return scene;
}
