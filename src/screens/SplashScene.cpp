/*
 * Shows the title screen while two background tasks run, then changes to the next scene. init
 * builds the nodes, hands a list of image jobs to DerivedImageWriter and starts the thread that
 * loads the progress. update then checks in each frame whether the minimum time has passed and
 * both tasks are over, as told by imagesWritten_ and GameData.loadingInProgress. The job helpers
 * look up the source files while the list is being built, so a job carries full paths. The static
 * methods build the same kinds of job but write them on the calling thread, without a scene.
 */
#include "screens/SplashScene.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/FileSource.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "screens/DerivedImageWriter.h"
#include "screens/DerivedImages.h"
#include "screens/SavedProgressLoader.h"
#include "screens/SplashBubbles.h"
#include "state/CGameData.h"
#include "state/ScreenProfile.h"

namespace {

enum Tag { kTitle = 1, kTitleShadow = 2, kRedPotion = 3, kBluePotion = 4, kOrangePotion = 5 };

constexpr double kMinimumSeconds = 2.0;

const char* const kColourPotions[] = {"Potions/blue_potion.png",   "Potions/green_potion.png",
                                      "Potions/orange_potion.png", "Potions/red_potion.png",
                                      "Potions/yellow_potion.png", "Potions/purple_potion.png"};

FileSource& files() {
    return *Director::instance().getFileSource();
}

// The full path of one of the profile's images; empty, with a log line, when it is missing.
std::string imageFile(const std::string& path) {
    const std::string name = GameData.getResourcePath(path);
    const std::string file = files().fullPathForFilename(name);
    if (file.empty()) {
        Log::print("Derived image skipped: %s not found", name.c_str());
    }
    return file;
}

// A job for a derived image whose sources all exist; none (with the missing one logged by
// imageFile) otherwise.
void addJob(std::vector<DerivedImageJob>& jobs, std::string outputName,
            std::initializer_list<std::string> sources, std::function<bool(const std::string&)> write) {
    // One missing source drops the whole job, so no job is queued with an empty path.
    for (const std::string& source : sources) {
        if (source.empty()) {
            return;
        }
    }
    jobs.push_back({std::move(outputName), std::move(write)});
}

void addWhiteJob(std::vector<DerivedImageJob>& jobs, const std::string& path) {
    const std::string source = imageFile(path);
    // The lambda copies both strings, because the job may run on the worker after this call has
    // returned.
    addJob(jobs, DerivedImages::whiteName(path), {source},
           [source, path](const std::string& out) { return DerivedImages::saveAsWhite(source, path, out); });
}

void addGrayJob(std::vector<DerivedImageJob>& jobs, const std::string& path, float factor) {
    const std::string source = imageFile(path);
    addJob(jobs, DerivedImages::grayName(path), {source}, [source, path, factor](const std::string& out) {
        return DerivedImages::saveAsGrayScale(source, path, factor, out);
    });
}

void addMaskedJob(std::vector<DerivedImageJob>& jobs, const std::string& potionPath,
                  const std::string& variant) {
    // The variant is a bare name: "bomb" reads "bomb.png". If that mask is missing, powerUpJobs
    // loses the variant for all six colours, and imageFile logs it six times.
    const std::string potion = imageFile(potionPath);
    const std::string mask = imageFile(variant + ".png");
    addJob(jobs, DerivedImages::maskedName(potionPath, variant), {potion, mask},
           [potion, mask, potionPath, variant](const std::string& out) {
               return DerivedImages::saveMasked(potion, mask, potionPath, variant, out);
           });
}

// Up to 17 jobs: nine grey ones, one for each row of the table, and eight white ones, as
// "menu.png" gets no white variant.
std::vector<DerivedImageJob> grayAndWhiteJobs() {
    const std::pair<const char*, float> grayFactors[] = {{"Potions/blue_potion.png", 2.0f},
                                                         {"Potions/green_potion.png", 1.3f},
                                                         {"Potions/orange_potion.png", 1.2f},
                                                         {"Potions/red_potion.png", 2.5f},
                                                         {"Potions/yellow_potion.png", 1.0f},
                                                         {"Potions/purple_potion.png", 2.5f},
                                                         {"Potions/poison_potion.png", 2.0f},
                                                         {"Potions/empty_potion.png", 2.0f},
                                                         {"menu.png", 1.0f}};
    std::vector<DerivedImageJob> jobs;
    for (const auto& [path, factor] : grayFactors) {
        addGrayJob(jobs, path, factor);
    }
    for (const char* path : kColourPotions) {
        addWhiteJob(jobs, path);
    }
    addWhiteJob(jobs, "Potions/empty_potion.png");
    addWhiteJob(jobs, "Potions/poison_potion.png");
    return jobs;
}

std::vector<DerivedImageJob> powerUpJobs() {
    std::vector<DerivedImageJob> jobs;
    for (const char* variant : {"bomb", "zap", "super"}) {
        for (const char* potion : kColourPotions) {
            addMaskedJob(jobs, potion, variant);
        }
    }
    return jobs;
}

void writeNow(const std::vector<DerivedImageJob>& jobs) {
    DerivedImageWriter::writeNow(jobs, files().getWritablePath());
}

void addPotion(Layer& splash, const char* path, int tag, Color3B bubbles, float rotation, float scale) {
    auto potion = Sprite::create(GameData.getResourcePath(path));
    if (!potion) {
        return;
    }
    // The scale has to be set before addPotionBubbles is called, since the bubbles take their size
    // from it.
    potion->setOpacity(230);
    potion->setRotation(rotation);
    potion->setScale(scale);
    SplashBubbles::addPotionBubbles(*potion, bubbles);
    splash.addChild(potion, 1, tag);
}

}  // namespace

std::shared_ptr<Scene> SplashScene::scene() {
    return sceneOpeningLevel(0);
}

std::shared_ptr<Scene> SplashScene::sceneOpeningLevel(int levelAfter) {
    auto scene = Scene::create();
    auto splash = std::make_shared<SplashScene>();
    // update reads this when the wait is over; the 0 that scene() passes leads to the map.
    splash->levelAfter_ = levelAfter;
    splash->init();
    scene->addChild(splash);
    return scene;
}

bool SplashScene::init() {
    GameData.deviceId = OSHelper::getDeviceId();
    Log::print("device id: %s", GameData.deviceId.c_str());
    GameData.appVersion = OSHelper::getAppVersion();

    AudioEngine& audio = Audio::get();
    // With the music off the track still starts, at volume 0, so it is already running if the
    // volume is raised later.
    audio.setBackgroundMusicVolume(GameData.musicOn ? GameData.musicVolume : 0.0f);
    if (!audio.isBackgroundMusicPlaying()) {
        audio.playBackgroundMusic("Audio/Ruz Ezivizo.mp3", true);
    }

    const Size window = Director::instance().getWinSize();
    // A square a tenth longer than the window's longer side suits either orientation: a window of
    // 800 by 600 gets 880 by 880.
    const float side = 1.1f * std::max(window.width, window.height);
    addChild(LayerColor::create({0, 100, 180, 255}, side, side), -5);

    auto shadow = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_3), "Vialora");
    shadow->setColor({0, 60, 0});
    shadow->setScale(1.01f);
    addChild(shadow, 0, kTitleShadow);
    auto title = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_3), "Vialora");
    title->setOpacity(220);
    addChild(title, 1, kTitle);

    // This has to come before the potions, which take tileScale_ as their scale when they are
    // built.
    calculateTileScale(
        static_cast<float>(cellSizeForScreen(GameData.portraitSize.width, GameData.landscapeSize.height)));
    addPotion(*this, "Potions/blue_potion.png", kBluePotion, {150, 170, 255}, -15, tileScale_);
    addPotion(*this, "Potions/orange_potion.png", kOrangePotion, {255, 230, 130}, 15, tileScale_);
    addPotion(*this, "Potions/red_potion.png", kRedPotion, {255, 150, 150}, 0, 1.1f * tileScale_);

    // The images are written on a worker, the splash showing meanwhile; it waits for them as
    // it waits for the loading.
    std::vector<DerivedImageJob> jobs = grayAndWhiteJobs();
    std::vector<DerivedImageJob> powerUps = powerUpJobs();
    jobs.insert(jobs.end(), std::make_move_iterator(powerUps.begin()),
                std::make_move_iterator(powerUps.end()));
    imagesWritten_ = std::make_shared<bool>(false);
    DerivedImageWriter::writeOnWorker(std::move(jobs), files().getWritablePath(), imagesWritten_);

    // Raised before the thread starts: raised after it, the flag could hide the end of a quick
    // load, and update would wait for ever.
    GameData.loadingInProgress = true;
    // GameData is a global, so the detached thread's reference stays valid after this scene is
    // gone.
    std::thread(loadSavedProgress, std::ref(GameData)).detach();
    elapsed_ = 0.0;
    sceneSwitched_ = false;
    scheduleUpdate();
    return true;
}

void SplashScene::update(float dt) {
    // Time comes from the frames, so the 2 seconds are the game's own, paused or not.
    elapsed_ += dt;
    // The slowest condition decides: with both tasks done after 0.5 s the splash still stays until
    // 2 s have passed, while a load of 5 s holds it for those 5 s.
    if (elapsed_ > kMinimumSeconds && !sceneSwitched_ && !GameData.loadingInProgress && *imagesWritten_) {
        // Set before the change is requested, so a later frame of this scene cannot request it
        // again.
        sceneSwitched_ = true;
        if (levelAfter_ != 0) {
            GameData.currentLevel = levelAfter_;
        }
        SceneTable::replaceWith(levelAfter_ != 0 ? SceneId::Level : SceneId::Map);
    }
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWinSize_.width && window.height != lastWinSize_.height) {
        lastWinSize_ = window;
        layout(window);
    }
}

// init leaves the title and potions unplaced; they get their positions here. The offsets grow with
// layoutScale: at 800 by 600 and a scale of 2, the title goes to (400, 500) and its shadow to
// (402, 496).
void SplashScene::layout(Size window) {
    const float l = GameData.layoutScale;
    const float w = window.width;
    const float h = window.height;
    const std::pair<int, Vec2> places[] = {{kTitle, {w / 2, h / 2 + 100 * l}},
                                           {kTitleShadow, {w / 2 + l, h / 2 + 98 * l}},
                                           {kRedPotion, {w / 2, h / 2}},
                                           {kBluePotion, {w / 2 - 15 * l, h / 2 + 15 * l}},
                                           {kOrangePotion, {w / 2 + 17 * l, h / 2 + 11 * l}}};
    for (const auto& [tag, position] : places) {
        // A potion whose image could not be loaded was not added, so its tag finds no node.
        if (Node* node = getChildByTag(tag)) {
            node->setPosition(position);
        }
    }
}

void SplashScene::calculateTileScale(float cellSize) {
    // This sprite is only measured and never added to the scene. If its image is missing,
    // tileScaleFor is given a height of 0.
    auto reference = Sprite::create(GameData.getResourcePath("Potions/green_potion.png"));
    const int height = reference ? static_cast<int>(reference->getBoundingBox().size.height) : 0;
    tileScale_ = tileScaleFor(cellSize, height);
}

void SplashScene::writeGrayAndWhiteImages() {
    writeNow(grayAndWhiteJobs());
}

void SplashScene::writePowerUpImages() {
    writeNow(powerUpJobs());
}

// The list holds one job, or none if the image is not found; imageFile has then logged its name.
void SplashScene::saveAsWhite(const std::string& path) {
    std::vector<DerivedImageJob> jobs;
    addWhiteJob(jobs, path);
    writeNow(jobs);
}

// The factor is the caller's and not taken from the table in grayAndWhiteJobs; to match the
// splash's red potion, pass 2.5.
void SplashScene::saveAsGrayScale(const std::string& path, float factor) {
    std::vector<DerivedImageJob> jobs;
    addGrayJob(jobs, path, factor);
    writeNow(jobs);
}

// No sprite is returned: the result is an image file, for instance the red potion with the "zap"
// mask.
void SplashScene::maskedSpriteWithSprite(const std::string& potionPath, const std::string& variant) {
    std::vector<DerivedImageJob> jobs;
    addMaskedJob(jobs, potionPath, variant);
    writeNow(jobs);
}
