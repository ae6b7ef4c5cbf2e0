#pragma once

#include <json/value.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Geometry.h"
#include "platform/RandomSource.h"
#include "state/CLevelData.h"
#include "state/PlayerAccount.h"
#include "state/SQLiteDatabase.h"
#include "state/ScreenProfile.h"

class Settings;

/// Text sizes of the bitmap fonts, in rising order of font file number.
enum eFontSize { FONT_SIZE_1 = 1, FONT_SIZE_2 = 2, FONT_SIZE_3 = 3 };

/// The game's state: settings, counters, tokens and their clock, the level table, the social
/// identity, the screen profile and the state of the level being played. There is one, the
/// global GameData; every persistent change is written to its database at once.
///
/// Threads: the main thread owns every field except the level table, which worker threads also
/// write and which is reached only through the locked level accessors, and the flags worker
/// threads raise for the scenes, which are atomic. The splash's loading thread also writes the
/// power-up counters, the unlock flags and the level markers; the main thread reads them only
/// after that thread has cleared `loadingInProgress`, which hands them over.
class CGameData {
public:
    CGameData();
    virtual ~CGameData();

    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // Launch.
    /// Opens the database, loads the settings and token state, then chooses the screen profile.
    void setDeviceSize(float windowWidth, float windowHeight);
    void initGameData();
    /// Takes the server address, request key and social page from the deployment settings.
    void applySettings(const Settings& settings);
    /// The clock for tokens and event times (the system clock unless replaced; not owned).
    void setClock(const Clock* clock);
    const Clock& clock() const { return *clock_; }

    // Screen profile.
    std::string getResourcePath(const std::string& name) const { return resourceDir + name; }
    std::string GetFontPath(eFontSize size) const;

    // Settings.
    bool get_MusicOn() const { return musicOn; }
    bool get_SoundOn() const { return soundOn; }
    void put_MusicOn(bool on);
    void put_SoundOn(bool on);
    void UnLockShuffle();
    void UnLockUndo();
    void SaveMapScrollY();

    // Social identity (main thread): the signed-in player's id and name, kept across runs.
    /// Sets the three fields and stores them under "fb_id", "fb_first_name", "fb_last_name".
    void SetFacebookInfo(const std::string& id, const std::string& firstName, const std::string& lastName);
    /// True while a player is signed in for the game (his id is known).
    bool HasFacebookInfo() const { return !fbId.empty(); }
    std::string GetFacebookId() const { return fbId; }

    // Tokens.
    void AddToken();
    void LoseToken();
    void UpdateTokens();
    /// "mm:ss" until the next token, or empty while the clock is stopped.
    std::string GetTimeRemainingUntilNextToken();

    // Level table (locked: worker threads write it while the main thread reads it).
    /// The record of a level; a level without one gets a default, locked record.
    CLevelData GetLevel(int level);
    void SetLevel(int level, const CLevelData& data);
    /// Reads and changes one record under the lock, so no other thread sees it half done.
    void UpdateLevel(int level, const std::function<void(CLevelData&)>& change);
    std::map<int, CLevelData> GetLevels() const;
    /// Forgets every level record (a new save, as at a first launch).
    void ClearLevels();

    // Event queue (callable from any thread: it only reaches the locked database).
    /// Queues an event for the upload thread, stamped with the current time. The data goes out
    /// as compact JSON text: string members in name order, no spaces, a line feed at the end.
    ///
    ///     GameData.AddEvent("level failed", {{"number", "12"}});  // {"number":"12"}\n
    void AddEvent(const std::string& type, const std::map<std::string, std::string>& data);
    /// The event data text AddEvent queues.
    static std::string eventDataText(const std::map<std::string, std::string>& data);

    /// Resets the level-run fields before a level file is read.
    void resetLevelRun();

    static std::vector<std::string>& split(const std::string& s, char delimiter,
                                           std::vector<std::string>& items);
    static std::vector<std::string> split(const std::string& s, char delimiter);

    // Identity and progress.
    std::string deviceId;
    std::string appVersion;
    std::atomic<bool> loadingInProgress{false};
    std::atomic<bool> userDataUpdated{false};
    std::atomic<bool> notificationsUpdated{false};
    std::unique_ptr<SQLiteDatabase> database;
    Json::Value notifications;
    std::string requestKey;
    std::string serverUrl;
    std::string socialPageUrl;
    /// The game's own web site, where its rows of the credits lead; empty when none is set.
    std::string siteUrl;
    int lastScore = 0;
    int lastStars = 0;
    int levelCount = 110;
    int tokens = 0;
    int highestUnlockedLevel = 0;
    int lastLevelPlayed = 0;
    int shuffles = 0;
    int undos = 0;
    int continues = 0;
    bool shuffleUnlocked = false;
    bool undoUnlocked = false;
    int failedInARow = 0;
    int currentLevel = 0;
    int mapScrollY = 0;
    float musicVolume = 0.0f;
    float soundFxVolume = 0.0f;
    bool outOfTokensPrompt = false;
    bool moreLevelsPrompt = false;
    bool askedForFbLike = false;
    bool musicOn = false;
    bool soundOn = false;
    bool tokenTimerRunning = false;
    long tokenTimerStart = 0;
    double tokenInterval = 1800.0;
    std::string fbId;
    std::string fbFirstName;
    std::string fbLastName;
    /// The player's account on the game server, when he made one on this device (or linked it).
    PlayerAccount account;

    // Screen profile, chosen once by setDeviceSize.
    Size portraitSize;
    Size landscapeSize;
    std::string resourceDir;
    float layoutScale = 2.0f;
    std::array<int, 3> fontNumbers = {1, 3, 4};
    float contentScaleFactor = 1.0f;

    // The level being played.
    int movesLeft = -1;
    int secondsLeft = -1;
    int timeLimit = -1;
    int levelScore = 0;
    double elapsedTime = 0.0;
    int targetScore = 0;
    int levelGoals[100] = {};
    int levelCollected[100] = {};
    bool firstThreeStars = false;
    bool shuffleFailed = false;
    int mapFocusLevel = 0;

    /// The game's one random source for play: boards, refills, hints (main thread).
    RandomSource randomSource;
    /// Draws of the animations (bubbles, sparkles, bursts), kept apart from the board's: how many
    /// an animation makes depends on frame timing, and a seeded game must replay the same boards.
    RandomSource decorationRandom;

    /// Guards the notification download so only one runs at a time.
    std::mutex notificationMutex;

private:
    long now() const { return static_cast<long>(clock_->unixSeconds()); }
    void keepTokenTimerStartInThePast();
    /// The stored token count, kept to what the game can hold.
    int readTokens();

    mutable std::mutex levelsMutex_;
    std::map<int, CLevelData> levels_;
    const Clock* clock_ = &Clock::system();
};

/// The game's state, for the life of the process.
extern CGameData GameData;
