/*
 * Builds a playable level and then runs its clock. The static builder makes an engine scene and a
 * level layer; when init succeeds the layer goes into the scene and the display is built around
 * it, and when it fails the scene stays empty and leaves for the map on its first frame. Set-up is
 * ordered by need: the geometry gives the cell size, the level file gives the goals, and the board
 * layer and its contents use both. After that the per-frame update counts the time down and
 * refreshes the display. GameData carries the level number, goals and time between these steps.
 */
#include "level/LevelScene.h"

#include <fstream>

#include "app/SceneTable.h"
#include "board/GameVocabulary.h"
#include "board/LevelFileReader.h"
#include "engine/Director.h"
#include "engine/EventListenerCustom.h"
#include "engine/FileSource.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/dialogs/MessageBoxes.h"
#include "level/LevelDecade.h"
#include "level/PopBurst.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "state/CGameData.h"
#include "state/ScreenProfile.h"
#include "state/StringFormat.h"

namespace {

// An empty level scene leaves for the map on its first frame, once it runs: a scene change
// asked for while the level scene is still being made would be overtaken by its own start.
void leaveUnreadableLevel(Scene& scene) {
    scene.scheduleOnce(
        [](float) {
            MessageBox("This level could not be loaded.", "Vialora");
            SceneTable::replaceWith(SceneId::Map);
        },
        0.0f, "unreadable level");
}

}  // namespace

std::shared_ptr<Scene> LevelScene::scene() {
    auto scene = Scene::create();
    auto level = std::make_shared<LevelScene>();
    if (!level->init()) {
        leaveUnreadableLevel(*scene);
        return scene;
    }
    // The layer must be a direct child of the scene, because updateDisplayInfo finds the scene by
    // casting its parent and does nothing if that fails.
    scene->addChild(level);
    level->buildDisplay(*scene);
    return scene;
}

namespace {

// Set once by the host before any level opens; read on the main thread.
std::string& movesLogPath() {
    // Created on first use, so the path can be set at any point during start-up.
    static std::string path;
    return path;
}

}  // namespace

void LevelScene::setMovesLogFile(std::string path) {
    movesLogPath() = std::move(path);
}

void LevelScene::writeMovesLog(const std::string& line) const {
    if (movesLogPath().empty()) {
        return;
    }
    // Opened for appending on each call, so the lines of earlier attempts stay in place. A file
    // that cannot be opened is reported in the log and play goes on.
    std::ofstream out(movesLogPath(), std::ios::app);
    out << line << '\n';
    if (!out) {
        Log::print("Moves log not written: %s", movesLogPath().c_str());
    }
}

LevelScene::LevelScene() = default;

// Ends any hurried animation pace and takes off the listeners. These were registered by priority
// rather than tied to a node, and their handlers must not stay behind with the dispatcher.
LevelScene::~LevelScene() {
    endHurry();
    EventDispatcher& events = Director::instance().getEventDispatcher();
    // Still null when the level file could not be read, since init returns before it registers any
    // listener.
    if (likeYesListener) {
        events.removeEventListener(likeYesListener);
    }
    if (likeNoListener) {
        events.removeEventListener(likeNoListener);
    }
    for (const auto& listener : leavingListeners) {
        events.removeEventListener(listener);
    }
}

// Stops at an unreadable level file, before there are listeners, music or board layers to undo.
// The steps after that depend on their order: chooseShownGoals needs the loaded goals, and the
// squares and potions need the board layer.
bool LevelScene::init() {
    GameData.resetLevelRun();
    setUpBoardGeometry();
    if (!loadXML()) {
        return false;
    }
    registerListeners();
    playLevelMusic();

    // Alpha 0 makes the layer itself invisible; it serves as the parent and the coordinate system
    // of the nine by nine board. With cells of 70 it is 630 on a side.
    auto board = LayerColor::create({255, 0, 0, 0}, static_cast<float>(9 * tileSize),
                                    static_cast<float>(9 * tileSize));
    board->setPosition(grid.GetLocation());
    boardLayer = board.get();
    addChild(board, 0, LevelTag::kBoardLayer);

    chooseShownGoals();
    loadBKMask();
    // Added under the tag by which a popping potion looks for it among its parent's children.
    boardLayer->addChild(PopBurst::create(), LevelZ::kPopBurst, LevelTag::kPopBurst);
    addCellSquares();
    dropInPotions();
    buildPausePanel();
    openGoalsBubble();
    scheduleUpdate();
    return true;
}

void LevelScene::registerListeners() {
    EventDispatcher& events = Director::instance().getEventDispatcher();
    likeYesListener = EventListenerCustom::create(
        "event_message_like_yes", [](EventCustom*) { OSHelper::openURL(GameData.socialPageUrl); });
    // Answering no needs no action, so this handler is empty.
    likeNoListener = EventListenerCustom::create("event_message_like_no", [](EventCustom*) {});
    events.addEventListenerWithFixedPriority(likeYesListener, 1);
    events.addEventListenerWithFixedPriority(likeNoListener, 1);
    registerLeavingListeners();
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
}

void LevelScene::playLevelMusic() const {
    AudioEngine& audio = Audio::get();
    // With the music switched off the track still plays, at volume zero, so turning it on again
    // needs just a change of volume.
    audio.setBackgroundMusicVolume(GameData.musicOn ? GameData.musicVolume : 0.0f);
    // Switch whenever the track playing is another level's (Next from level 10 starts the
    // next decade's track); the level's own track carries on.
    const std::string track = levelMusicTrack(GameData.currentLevel);
    if (!audio.isBackgroundMusicPlaying() || audio.currentBackgroundMusic() != track) {
        audio.playBackgroundMusic(track, true);
    }
}

void LevelScene::setUpBoardGeometry() {
    const Size window = Director::instance().getWinSize();
    // Measured from the portrait width and the landscape height rather than from the current
    // window, so turning the window does not call for another cell size.
    tileSize = cellSizeForScreen(GameData.portraitSize.width, GameData.landscapeSize.height);
    const int boardSide = 9 * tileSize;
    // The casts drop fractions so that the board starts on whole units: a window 1001 wide and a
    // board of 639 give 500.5 - 319 = 181.5, which becomes 181.
    const Vec2 origin(
        static_cast<float>(static_cast<int>(window.width / 2 - static_cast<float>(boardSide / 2))),
        static_cast<float>(static_cast<int>(window.height / 2 - static_cast<float>(boardSide / 2))));
    sequencer.setObserver(this);
    calculateTileScale(tileSize);
    grid.SetLocation(origin, {static_cast<float>(boardSide), static_cast<float>(boardSide)});
}

bool LevelScene::loadXML() {
    const std::string path = string_format("Levels/%d.xml", GameData.currentLevel);
    // With no file source the file counts as unreadable, and the load fails in the ordinary way.
    const LevelFileReader reader([](const std::string& file) -> std::optional<std::string> {
        FileSource* files = Director::instance().getFileSource();
        return files ? files->readFile(file) : std::nullopt;
    });
    // A slot at -1 shows no goal. chooseShownGoals fills the slots from the front and leaves the
    // rest at this value.
    goalSlotTags[0] = goalSlotTags[1] = goalSlotTags[2] = -1;
    // A file that loads but names no goals is refused as well.
    if (!reader.load(path, grid, goalKinds) || goalKinds == 0) {
        // Playing on with the reset values would complete the level at once with three stars.
        Log::print("Level %d: the level file %s could not be loaded", GameData.currentLevel, path.c_str());
        GameData.resetLevelRun();
        return false;
    }
    return true;
}

void LevelScene::chooseShownGoals() {
    std::string collectible;
    int shown = 0;
    // Takes the first goals that are not zero, in index order, and stops at three because there
    // are three slots. Goals at indexes 1 and 3 fill slots 0 and 1. The colours of the same goals
    // become the board's collectible ones.
    for (int index = 0; index < GoalIndex::kCount && shown < 3; ++index) {
        if (GameData.levelGoals[index] != 0) {
            goalSlotTags[shown++] = GoalIndex::panelTag(index);
            collectible += CGrid::indexToColor(index);
        }
    }
    grid.setCollectibleColors(collectible);
}

void LevelScene::calculateTileScale(int cellSize) {
    auto reference = Sprite::create(GameData.getResourcePath("Potions/green_potion.png"));
    // The green potion stands as the measure for the others. A missing image gives a height of 0,
    // which is passed on to tileScaleFor.
    const int height = reference ? static_cast<int>(reference->getBoundingBox().size.height) : 0;
    tileScale = tileScaleFor(static_cast<float>(cellSize), height);
}

void LevelScene::update(float dt) {
    // The clock runs while the level is played and the pause panel is closed; it reaches zero
    // on the frame, even in the middle of a cascade, which then gets no further check.
    if (levelRunning && !paused && !MoveSequencer::goalsReached()) {
        GameData.elapsedTime += dt;
        if (GameData.secondsLeft > 0) {
            // The cast drops the fraction: with a limit of 60, an elapsed time of 12.3 shows 47,
            // and less than one second left already counts as zero.
            const int left = static_cast<int>(GameData.timeLimit - GameData.elapsedTime);
            if (left > 0) {
                GameData.secondsLeft = left;
            } else {
                // Set before the failure is announced. The check above then skips this branch on
                // later frames, so the level does not fail a second time unless seconds are added.
                GameData.secondsLeft = 0;
                OnLevelFailed();
            }
        }
    }
    // Runs while paused too, so the display still follows a resized window.
    updateDisplayInfo();
}

void LevelScene::updateDisplayInfo() {
    Scene* running = dynamic_cast<Scene*>(getParent());
    if (!running) {
        return;
    }
    const Size window = Director::instance().getWinSize();
    // The size is compared on every frame, which lets the layout follow a turned or resized window
    // without a listener for it. The costlier layout runs just when the size has changed.
    if (window.width != lastWindowSize.width || window.height != lastWindowSize.height) {
        lastWindowSize = window;
        layoutDisplay(*running, window);
    }
    refreshDisplay(*running);
    warnWhenRunningLow(*running);
}
