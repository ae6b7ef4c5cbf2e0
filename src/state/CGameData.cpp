#include "state/CGameData.h"

#include <json/writer.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "platform/Settings.h"
#include "state/StringFormat.h"

CGameData GameData;

namespace {

constexpr int kMaxRegeneratedTokens = 5;
// More than gifts and rewards could ever add up to; a stored count outside 0 to this is damage.
constexpr int kMaxHeldTokens = 999;

// Deployment defaults; a settings file or the environment overrides them (see applySettings).
const char* const kDefaultServerUrl = "http://127.0.0.1:8080/";
const char* const kDefaultRequestKey = "Vk7q2Lx9";
const char* const kDefaultSocialPageUrl = "https://vialora.example.com/community";

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

CGameData::CGameData() : database(std::make_unique<SQLiteDatabase>()) {
    requestKey = kDefaultRequestKey;
    serverUrl = kDefaultServerUrl;
    socialPageUrl = kDefaultSocialPageUrl;
}

CGameData::~CGameData() = default;

void CGameData::applySettings(const Settings& settings) {
    serverUrl = settings.get("server_url", kDefaultServerUrl);
    if (!isWebAddress(serverUrl)) {
        // The value is not logged: settings may hold secrets.
        Log::print("Settings: server_url is not an http:// or https:// address; the default is kept");
        serverUrl = kDefaultServerUrl;
    }
    requestKey = settings.get("request_key", kDefaultRequestKey);
    socialPageUrl = settings.get("social_page_url", kDefaultSocialPageUrl);
    siteUrl = settings.get("site_url", "");
    if (!siteUrl.empty() && !isWebAddress(siteUrl)) {
        Log::print("Settings: site_url is not an http:// or https:// address; the credits lead to no site");
        siteUrl.clear();
    }
}

void CGameData::setClock(const Clock* clock) {
    clock_ = clock;
    database->setClock(clock);
}

void CGameData::setDeviceSize(float windowWidth, float windowHeight) {
    database->Init();
    initGameData();

    portraitSize = OSHelper::getPortraitSize();
    landscapeSize = OSHelper::getLandscapeSize();
    Log::print("Portrait Size: %f, %f", static_cast<double>(portraitSize.width),
               static_cast<double>(portraitSize.height));
    Log::print("Landscape Size: %f, %f", static_cast<double>(landscapeSize.width),
               static_cast<double>(landscapeSize.height));
    // A host that cannot tell its screen would leave every layout dividing by zero; the window
    // is the best measure of the screen we have then.
    if (portraitSize.width <= 0 || portraitSize.height <= 0 || landscapeSize.width <= 0 ||
        landscapeSize.height <= 0) {
        Log::print("The host reported no screen size; using the window size");
        const float shortSide = std::min(windowWidth, windowHeight);
        const float longSide = std::max(windowWidth, windowHeight);
        portraitSize = {shortSide, longSide};
        landscapeSize = {longSide, shortSide};
    }

    const ScreenProfile profile =
        chooseScreenProfile(windowWidth, windowHeight, portraitSize.width, portraitSize.height,
                            landscapeSize.width, landscapeSize.height);
    resourceDir = profile.resourceDir;
    fontNumbers = profile.fontNumbers;
    layoutScale = profile.layoutScale;
    contentScaleFactor = profile.contentScaleFactor;
}

void CGameData::initGameData() {
    soundOn = database->GetVarAsBool("sound_on", true);
    musicOn = database->GetVarAsBool("music_on", true);
    tokens = readTokens();
    musicVolume = database->GetVarAsFloat("music_volume", 1.0f);
    soundFxVolume = database->GetVarAsFloat("soundfx_volume", 1.0f);
    mapScrollY = database->GetVarAsInt("map_scroll_y", 0);

    fbId = database->GetVar("fb_id", "");
    fbFirstName = database->GetVar("fb_first_name", "");
    fbLastName = database->GetVar("fb_last_name", "");
    account = PlayerAccount::load(*database);

    if (database->VarExist("lost_token_time") && tokens < kMaxRegeneratedTokens) {
        tokenTimerRunning = true;
        tokenTimerStart = database->GetVarAsTime("lost_token_time", now());
        keepTokenTimerStartInThePast();
    } else {
        database->VarDelete("lost_token_time");
    }

    askedForFbLike = database->GetVarAsBool("asked_for_fb_like", false);
    // The event upload thread starts right after this, from the launch: it lives in the online
    // services, which build on this state.
}

void CGameData::AddEvent(const std::string& type, const std::map<std::string, std::string>& data) {
    database->AddEvent(type, eventDataText(data));
}

std::string CGameData::eventDataText(const std::map<std::string, std::string>& data) {
    Json::Value object(Json::objectValue);
    for (const auto& [name, value] : data) {
        object[name] = value;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, object) + "\n";
}

std::string CGameData::GetFontPath(eFontSize size) const {
    const int index = std::clamp(static_cast<int>(size), 1, 3) - 1;
    return string_format("fonts/%d.fnt", fontNumbers[static_cast<size_t>(index)]);
}

void CGameData::put_MusicOn(bool on) {
    musicOn = on;
    database->SetVarAsBool("music_on", on);
}

void CGameData::put_SoundOn(bool on) {
    soundOn = on;
    database->SetVarAsBool("sound_on", on);
}

void CGameData::UnLockShuffle() {
    shuffleUnlocked = true;
    database->SetVar("shuffle_unlocked", "true");
}

void CGameData::UnLockUndo() {
    undoUnlocked = true;
    database->SetVar("undo_unlocked", "true");
}

void CGameData::SaveMapScrollY() {
    database->SetVarAsInt("map_scroll_y", mapScrollY);
}

void CGameData::SetFacebookInfo(const std::string& id, const std::string& firstName,
                                const std::string& lastName) {
    Log::print("SetFacebookInfo: %s", id.c_str());
    fbId = id;
    fbFirstName = firstName;
    fbLastName = lastName;
    database->SetVar("fb_id", fbId);
    database->SetVar("fb_first_name", fbFirstName);
    database->SetVar("fb_last_name", fbLastName);
}

void CGameData::AddToken() {
    tokens += 1;
    database->SetVarAsInt("tokens", tokens);
}

void CGameData::LoseToken() {
    // The token and the clock of its return are kept together or not at all.
    database->Transaction([this] {
        UpdateTokens();
        if (!tokenTimerRunning) {
            tokenTimerStart = now();
            database->SetVarAsTime("lost_token_time", tokenTimerStart);
            tokenTimerRunning = true;
        }
        tokens -= 1;
        database->SetVarAsInt("tokens", tokens);
    });
}

void CGameData::UpdateTokens() {
    if (!tokenTimerRunning) {
        return;
    }
    if (tokens >= kMaxRegeneratedTokens) {
        database->VarDelete("lost_token_time");
        tokenTimerRunning = false;
        return;
    }
    keepTokenTimerStartInThePast();
    // One token for every whole interval strictly past the start, credited in one step however
    // long the game was closed.
    const double elapsed = static_cast<double>(now() - tokenTimerStart);
    const double intervalsPast = std::ceil(elapsed / tokenInterval) - 1.0;
    const int regained =
        static_cast<int>(std::clamp(intervalsPast, 0.0, static_cast<double>(kMaxRegeneratedTokens - tokens)));
    if (regained > 0) {
        tokens += regained;
        tokenTimerStart = static_cast<long>(static_cast<double>(tokenTimerStart) + regained * tokenInterval);
        // Stored at once, so a restart carries on from this token rather than the first lost one;
        // the tokens and their clock together, so a restart cannot credit the same token twice.
        database->Transaction([this] {
            database->SetVarAsInt("tokens", tokens);
            if (tokens == kMaxRegeneratedTokens) {
                database->VarDelete("lost_token_time");
            } else {
                database->SetVarAsTime("lost_token_time", tokenTimerStart);
            }
        });
    }
    if (tokens == kMaxRegeneratedTokens) {
        tokenTimerRunning = false;
    }
}

int CGameData::readTokens() {
    const int stored = database->GetVarAsInt("tokens", 5);
    const int held = std::clamp(stored, 0, kMaxHeldTokens);
    if (held != stored) {
        Log::print("Stored tokens %d are outside 0-%d, read as %d", stored, kMaxHeldTokens, held);
        database->SetVarAsInt("tokens", held);
    }
    return held;
}

// A start later than now (the device clock was set back, or the stored time is garbage) would
// hold the next token back for as long, or for ever: the clock starts again from now instead.
void CGameData::keepTokenTimerStartInThePast() {
    const long current = now();
    if (tokenTimerStart > current) {
        Log::print("Token clock started in the future, restarted now");
        tokenTimerStart = current;
        database->SetVarAsTime("lost_token_time", tokenTimerStart);
    }
}

std::string CGameData::GetTimeRemainingUntilNextToken() {
    UpdateTokens();
    if (!tokenTimerRunning) {
        return "";
    }
    const double elapsed = static_cast<double>(now() - tokenTimerStart);
    const int remaining = static_cast<int>(tokenInterval - elapsed);
    return string_format("%02d:%02d", remaining / 60, remaining % 60);
}

CLevelData CGameData::GetLevel(int level) {
    std::lock_guard<std::mutex> lock(levelsMutex_);
    return levels_[level];
}

void CGameData::SetLevel(int level, const CLevelData& data) {
    std::lock_guard<std::mutex> lock(levelsMutex_);
    levels_[level] = data;
}

void CGameData::UpdateLevel(int level, const std::function<void(CLevelData&)>& change) {
    std::lock_guard<std::mutex> lock(levelsMutex_);
    change(levels_[level]);
}

void CGameData::ClearLevels() {
    std::lock_guard<std::mutex> lock(levelsMutex_);
    levels_.clear();
}

std::map<int, CLevelData> CGameData::GetLevels() const {
    std::lock_guard<std::mutex> lock(levelsMutex_);
    return levels_;
}

void CGameData::resetLevelRun() {
    movesLeft = -1;
    secondsLeft = -1;
    timeLimit = -1;
    levelScore = 0;
    elapsedTime = 0.0;
    targetScore = 0;
    std::fill(std::begin(levelGoals), std::end(levelGoals), 0);
    std::fill(std::begin(levelCollected), std::end(levelCollected), 0);
    firstThreeStars = false;
    shuffleFailed = false;
}

std::vector<std::string>& CGameData::split(const std::string& s, char delimiter,
                                           std::vector<std::string>& items) {
    std::istringstream stream(s);
    std::string item;
    while (std::getline(stream, item, delimiter)) {
        items.push_back(item);
    }
    return items;
}

std::vector<std::string> CGameData::split(const std::string& s, char delimiter) {
    std::vector<std::string> items;
    return split(s, delimiter, items);
}
