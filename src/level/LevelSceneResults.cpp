// The end of a level: completion with its results, statistics and unlocks, failure, continues,
// the like question, and leaving or restarting, which costs a token once a move was made.
#include <algorithm>

#include "app/SceneTable.h"
#include "board/LevelScore.h"
#include "board/MoveLog.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/TintTo.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/dialogs/MessageBoxes.h"
#include "level/CCBubblePopup.h"
#include "level/LevelScene.h"
#include "map/CCMenuPopup.h"
#include "map/LevelNumbers.h"
#include "online/GameMessages.h"
#include "platform/BackgroundTasks.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

using LevelNumbers::kFirstBonusLevel;
constexpr int kLikeQuestionAfterLevel = 8;
constexpr int kShuffleUnlockLevel = 10;
constexpr int kUndoUnlockLevel = 20;

bool isRegularLevel(int level) {
    return level >= 1 && level <= GameData.levelCount;
}

bool isLevel(int level) {
    return isRegularLevel(level) ||
           (level >= kFirstBonusLevel && level < kFirstBonusLevel + GameData.levelCount / 10);
}

void unlock(int level) {
    if (isLevel(level)) {
        GameData.UpdateLevel(level, [](CLevelData& record) { record.locked = false; });
    }
}

/// What the result thread writes and sends: a copy, so that the next attempt may reset the
/// level-run fields while it works.
struct LevelResult {
    int level = 0;
    double elapsed = 0.0;
    int stars = 0;
    int finalScore = 0;
};

void storeAndReport(const LevelResult& result) {
    SQLiteDatabase& save = *GameData.database;
    save.Transaction([&] {
        save.SetLevelData(result.level, static_cast<int>(result.elapsed), result.stars, result.finalScore);
        save.AddLevelStat(result.level, static_cast<int>(result.elapsed), result.stars, result.finalScore);
        save.SetVarAsInt("failedinarow", 0);
    });
    LevelStatistics row;
    row.number = result.level;
    row.time = result.elapsed;
    row.stars = result.stars;
    row.score = result.finalScore;
    row.attempts = save.GetVarAsInt(string_format("level%d_attempts", result.level), 0);
    row.wins = save.GetVarAsInt(string_format("level%d_wins", result.level), 0);
    postLevelStatistics(row);
    GameData.AddEvent("level completed", {{"number", string_format("%d", result.level)},
                                          {"score", string_format("%d", result.finalScore)},
                                          {"stars", string_format("%d", result.stars)},
                                          {"time", string_format("%f", result.elapsed)}});
}

// This play's stars and the level's best, reckoned on the main thread before anything reads them.
LevelResult reckonResult() {
    LevelResult result;
    result.level = GameData.currentLevel;
    result.elapsed = GameData.elapsedTime;
    result.finalScore = LevelScore::finalScore(GameData.levelScore, GameData.movesLeft, GameData.secondsLeft);
    const int stars = LevelScore::stars(result.finalScore, GameData.targetScore);
    GameData.lastScore = result.finalScore;
    GameData.lastStars = stars;
    GameData.UpdateLevel(result.level, [&](CLevelData& record) {
        record.time = result.elapsed;
        record.score = std::max(record.score, result.finalScore);
        GameData.firstThreeStars = stars == 3 && record.stars <= 2;
        record.stars = std::max(record.stars, stars);
        result.stars = record.stars;
    });
    Log::print("%d stars", result.stars);
    return result;
}

}  // namespace

void LevelScene::OnLevelCompleted() {
    if (levelEnded) {
        return;
    }
    levelEnded = true;
    levelRunning = false;
    endHurry();
    const int level = GameData.currentLevel;
    const std::string wins = string_format("level%d_wins", level);
    SQLiteDatabase& save = *GameData.database;
    save.Transaction([&] {
        save.SetVarAsInt(wins, save.GetVarAsInt(wins, 0) + 1);
        if (level == 10) {
            save.SetVarAsBool("shuffle_unlocked", true);
        } else if (level == 20) {
            save.SetVarAsBool("undo_unlocked", true);
        }
    });
    if (GameData.highestUnlockedLevel == level) {
        ++GameData.highestUnlockedLevel;
    }
    if (level == 10) {
        showUnlockedPowerUp(true);
    } else if (level == 20) {
        showUnlockedPowerUp(false);
    }
    GameData.mapFocusLevel = level + 1;
    sequencer.setFreshAttempt(true);

    const LevelResult result = reckonResult();
    unlock(level + 1);
    // Each tenth regular level opens its decade's bonus level (level 20 opens 1001).
    if (isRegularLevel(level) && level % 10 == 0) {
        unlock(level / 10 + kFirstBonusLevel - 1);
    }
    GameData.failedInARow = 0;
    Log::print("App Version: %s", GameData.appVersion.c_str());
    BackgroundTasks::run([result] { storeAndReport(result); });

    logSettledBoard(true);
    logResult("won", result.finalScore, GameData.lastStars);
    CCBubblePopup::create(CCBubblePopup::kCompleted, tileScale, boardLayer, goalKinds);
    celebrate();
    countBonusIntoScore();
}

void LevelScene::celebrate() {
    mosaic.stopBreathing();
    for (const BackgroundMosaic::Tile& tile : mosaic.tiles()) {
        const Color3B c = tile.startColour;
        const auto bright = [](uint8_t channel) {
            return static_cast<uint8_t>(std::min(255, static_cast<int>(channel * 1.4)));
        };
        const auto dim = [](uint8_t channel) { return static_cast<uint8_t>(channel * 0.9); };
        const float brighten = static_cast<float>(GameData.decorationRandom.below(5) + 5) * 0.1f;
        const float darken = static_cast<float>(GameData.decorationRandom.below(5) + 10) * 0.1f;
        tile.layer->runAction(RepeatForever::create(
            Sequence::create(TintTo::create(darken, dim(c.r), dim(c.g), dim(c.b)),
                             TintTo::create(brighten, bright(c.r), bright(c.g), bright(c.b)))));
    }
}

void LevelScene::countAttempt() const {
    const std::string key = string_format("level%d_attempts", GameData.currentLevel);
    BackgroundTasks::run([key] {
        SQLiteDatabase& save = *GameData.database;
        save.Transaction([&] { save.SetVarAsInt(key, save.GetVarAsInt(key, 0) + 1); });
    });
}

void LevelScene::OnLevelFailed() {
    if (levelEnded) {
        return;
    }
    levelEnded = true;
    endHurry();
    Log::print("level failed!");
    GameData.failedInARow += 1;
    GameData.database->Transaction([] {
        GameData.database->SetVarAsInt("failedinarow", GameData.failedInARow);
        GameData.AddEvent("level failed", {{"number", string_format("%d", GameData.currentLevel)}});
    });
    sequencer.setFreshAttempt(true);
    levelRunning = false;
    failureTokenDue = true;
    inputLocked = true;
    stopHint();
    logSettledBoard(true);
    logResult("lost", GameData.levelScore, 0);
    auto bubble = CCBubblePopup::create(CCBubblePopup::kFailed, tileScale, boardLayer, goalKinds);
    if (bubble) {
        bubble->setContinueHandler([this] { OnLevelContinued(); });
    }
}

void LevelScene::chargeFailureToken() {
    if (failureTokenDue) {
        failureTokenDue = false;
        GameData.LoseToken();
    }
}

void LevelScene::OnLevelContinued() {
    if (GameData.continues < 1) {
        return;
    }
    if (GameData.secondsLeft == -1) {
        GameData.movesLeft = 5;
    } else {
        GameData.timeLimit += 30;
        GameData.secondsLeft = 30;
    }
    sequencer.setFreshAttempt(false);
    levelRunning = true;
    levelEnded = false;
    failureTokenDue = false;
    GameData.continues -= 1;
    GameData.database->SetVarAsInt("continues", GameData.continues);
    shuffleBlocked = undoBlocked = false;
    // A chain still running (time ran out in a cascade) opens the board when it is still;
    // otherwise the still board is looked at again, and saved, so that an undo goes back to it.
    if (!sequencer.isBusy()) {
        follow(sequencer.checkForMove());
    }
}

void LevelScene::OnPowerUpUnlocked() {
    const int level = GameData.currentLevel;
    if (level != kShuffleUnlockLevel && level != kUndoUnlockLevel) {
        return;
    }
    // The notice leads on to the result when it is dismissed; without it the result comes now.
    if (!openMenuPopup(level == kShuffleUnlockLevel ? CCMenuPopup::kShuffleUnlocked
                                                    : CCMenuPopup::kUndoUnlocked)) {
        OnLevelCompletedFinished();
    }
}

void LevelScene::OnLevelCompletedFinished() {
    levelRunning = false;
    if (GameData.currentLevel > kLikeQuestionAfterLevel && !GameData.askedForFbLike) {
        GameData.database->SetVarAsBool("asked_for_fb_like", true);
        GameData.askedForFbLike = true;
        MessageBoxEx("If you enjoy playing Vialora, show your support by liking our page.", "Like Vialora?",
                     "event_message_like_yes", "event_message_like_no");
    }
    // The result was reckoned on the main thread as the level was completed (the result thread
    // only stores and reports it), so the popup reads this play's stars and score.
    if (!openMenuPopup(CCMenuPopup::kLevelResult)) {
        // Without the result the map follows, a moment later so that the like question's
        // answer still finds this scene's listeners.
        runAfter(0.1f, [this] { leaveFor(false); });
    }
}

void LevelScene::Quit(Node*) {
    if (paused) {
        storeVolumes();
    }
    payForLeaving();
    leaveFor(false);
}

void LevelScene::reset(Node*) {
    if (paused) {
        storeVolumes();
    }
    payForLeaving();
    if (GameData.tokens < 1) {
        GameData.outOfTokensPrompt = true;
        leaveFor(false);
        return;
    }
    paused = true;
    // A restart from the pause panel finds the track paused; the next attempt carries it on.
    Audio::get().resumeBackgroundMusic();
    leaveFor(true);
}

void LevelScene::leaveFor(bool nextAttempt) {
    if (!nextAttempt) {
        AudioEngine& audio = Audio::get();
        if (audio.isBackgroundMusicPlaying()) {
            audio.stopBackgroundMusic();
        }
    }
    stopAllActions();
    for (const auto& child : getChildren()) {
        child->stopAllActions();
    }
    Director::instance().resume();
    SceneTable::replaceWith(nextAttempt ? SceneId::Level : SceneId::Map);
}

void LevelScene::logSettledBoard(bool matched) {
    if (!startLogged) {
        startLogged = true;
        writeMovesLog(MoveLog::boardLine(grid, 0, {}, false));
        return;
    }
    if (!swapToLog) {
        return;
    }
    swapToLog = false;
    writeMovesLog(MoveLog::boardLine(grid, ++movesLogged, {swapA.x, swapA.y, swapB.x, swapB.y}, matched));
}

void LevelScene::logResult(const char* result, int finalScore, int stars) {
    writeMovesLog(MoveLog::resultLine(result, GameData.levelScore, finalScore, stars));
}
