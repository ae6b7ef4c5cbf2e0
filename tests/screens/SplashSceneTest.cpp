// The title screen with real image files: what it writes, and when it hands over to the map.
#include "screens/SplashScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "FakeHostActivity.h"
#include "FakeTexture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/TextureSource.h"
#include "engine/files/FileUtils.h"
#include "engine/image/AtlasFrames.h"
#include "engine/image/Image.h"
#include "map/MapScene.h"
#include "screens/DerivedImageWriter.h"
#include "state/CGameData.h"

namespace {

/// Textures that are only the size of their image file.
class FileSizedTextures : public TextureSource {
public:
    // Keeps only a reference, so the FileUtils object has to outlive this one.
    explicit FileSizedTextures(const FileUtils& files) : files_(files) {}
    std::shared_ptr<Texture> loadTexture(const std::string& path) override {
        // The image is decoded just to learn its size; a file that cannot be loaded gives a null
        // texture.
        const auto image = Image::loadPng(files_.fullPathForFilename(path));
        return image ? std::make_shared<FakeTexture>(Size(image->width(), image->height())) : nullptr;
    }
    void forgetTexture(const std::string& path) override { forgotten.push_back(path); }

    // Holds each request in order, repeats included, so its length also shows whether an image was
    // reported twice.
    std::vector<std::string> forgotten;

private:
    const FileUtils& files_;
};

// Writes an opaque reddish image and creates the folders above it first, as saving needs them to
// exist.
void writeImage(const std::string& path, int width, int height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = 200;
            p[3] = 255;
        }
    }
    image.savePng(path);
}

// Sets up a small asset folder, a separate save folder and the shared Director and GameData. A
// test then starts the title screen, lets its threads finish and moves time on by stepping frames.
class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* potion : {"red", "yellow", "blue", "green", "orange", "purple", "poison", "empty"}) {
            writeImage(dir.path() + "assets/IPad/Potions/" + potion + "_potion.png", 20, 24);
        }
        for (const char* image : {"bomb", "zap", "super", "menu", "smoke", "big_bubble"}) {
            writeImage(dir.path() + "assets/IPad/" + image + ".png", 20, 24);
        }
        files.addSearchPath(dir.path() + "assets");
        files.setWritablePath(dir.path() + "save");
        // The Director is a single object shared by all tests, so it is reset before it gets this
        // test's files and textures.
        director.reset();
        director.setFileSource(&files);
        director.setTextureSource(&textures);
        GameData.database->Init();
        GameData.initGameData();
        GameData.resourceDir = "IPad/";
        GameData.portraitSize = {540, 960};
        GameData.landscapeSize = {960, 540};
        SceneTable::set(SceneId::Map, MapScene::scene);
    }

    void TearDown() override {
        // The threads started by the screen may still use GameData and the files, so they have to
        // end before anything is taken apart. The Director then drops its pointers to members that
        // are about to be destroyed.
        waitForLoading();
        director.reset();
        director.setFileSource(nullptr);
        director.setTextureSource(nullptr);
        SceneTable::clear();
    }

    /// The loading thread and the image worker.
    void waitForLoading() {
        // Gives up after 500 rounds of at least 2 ms, about a second, so a loader that hangs
        // cannot block the run here.
        for (int i = 0; i < 500 && GameData.loadingInProgress; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        DerivedImageWriter::waitForWorkers();
    }

    // False as well when no scene is running or the running one is empty.
    bool onMap() const {
        Scene* running = director.getRunningScene();
        return running && !running->getChildren().empty() &&
               dynamic_cast<MapScene*>(running->getChildren().front().get()) != nullptr;
    }

    TempDir dir;
    FakeHostActivity host{dir.path() + "save/"};
    LogCapture quiet;
    // Declared before textures, which holds a reference to it.
    FileUtils files;
    FileSizedTextures textures{files};
    Director& director = Director::instance();
};

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(Splash, WritesEveryDerivedImageOnAWorkerAndTellsTheCacheToForgetOldOnes) {
    director.runWithScene(SplashScene::scene());
    DerivedImageWriter::waitForWorkers();
    // The cache forgets on the main thread, at the next frame.
    EXPECT_TRUE(textures.forgotten.empty());
    director.advanceFrames(1);
    std::vector<std::string> expected;
    // Six colours with five variants make 30 names, and the five below bring the total to 35.
    // Poison and empty potions get no power-up variants.
    for (const char* colour : {"red", "yellow", "blue", "green", "orange", "purple"}) {
        for (const char* prefix : {"white_", "gray_", "bomb_", "zap_", "super_"}) {
            expected.push_back(prefix + std::string(colour) + "_potion.png");
        }
    }
    for (const char* name : {"white_poison_potion.png", "gray_poison_potion.png", "white_empty_potion.png",
                             "gray_empty_potion.png", "gray_menu.png"}) {
        expected.push_back(name);
    }
    for (const std::string& name : expected) {
        EXPECT_TRUE(std::filesystem::exists(files.getWritablePath() + name)) << name;
    }
    // With 35 requests for 35 names, the cache is not told about the same image twice.
    EXPECT_EQ(textures.forgotten.size(), expected.size());
    // Beside them, one atlas page holds them all (these are all potion-sized).
    const auto frames = parseAtlasFrames(fileBytes(files.getWritablePath() + kAtlasFramesFile), "table");
    for (const std::string& name : expected) {
        // Stops here when a name is missing from the table, because at in the line below would
        // throw.
        ASSERT_EQ(frames.count(name), 1u) << name;
        EXPECT_TRUE(std::filesystem::exists(files.getWritablePath() + frames.at(name).page)) << name;
    }
    // The same bytes as written on the main thread.
    std::map<std::string, std::string> fromWorker;
    for (const std::string& name : expected) {
        // The bytes are kept in memory because the direct calls below write to the same file
        // names.
        fromWorker[name] = fileBytes(files.getWritablePath() + name);
    }
    SplashScene::writeGrayAndWhiteImages();
    SplashScene::writePowerUpImages();
    for (const std::string& name : expected) {
        EXPECT_EQ(fileBytes(files.getWritablePath() + name), fromWorker[name]) << name;
    }
    EXPECT_EQ(GameData.deviceId, "test-device");
    EXPECT_EQ(GameData.appVersion, "0.0-test");
}

TEST_F(Splash, ScalesPotionsToEightyFivePercentOfACell) {
    auto splash = std::make_shared<SplashScene>();
    splash->calculateTileScale(57);
    // The test images are 20 wide and 24 high, and it is the height that counts: 57 × 0.85 =
    // 48.45, divided by 24 gives a scale of about 2.02.
    EXPECT_FLOAT_EQ(splash->getTileScale(), 57 * 0.85f / 24);
}

TEST_F(Splash, HandsOverToTheMapOnlyAfterTwoSecondsHoweverFastTheLoading) {
    director.runWithScene(SplashScene::scene());
    // The loading is over before the first frame is counted, so the minimum time is the only thing
    // that can hold the screen back.
    waitForLoading();
    director.advanceFrames(119);  // 1.98 s
    EXPECT_FALSE(onMap());
    // At 60 frames a second, 122 frames are 2.03 s, just past the limit.
    director.advanceFrames(3);
    EXPECT_TRUE(onMap());
}

TEST_F(Splash, WaitsForTheLoadingHoweverLongItTakes) {
    director.runWithScene(SplashScene::scene());
    waitForLoading();
    GameData.loadingInProgress = true;  // as if the loading were still running
    // Five seconds, far beyond the minimum time, so only the flag can be what keeps the map away.
    director.advanceFrames(300);
    EXPECT_FALSE(onMap());
    GameData.loadingInProgress = false;
    director.advanceFrames(2);
    EXPECT_TRUE(onMap());
}

TEST_F(Splash, WaitsForItsImagesHoweverLongTheyTake) {
    director.runWithScene(SplashScene::scene());
    waitForLoading();
    // The worker's word that it has written everything is lost, as if it were still writing.
    director.getMainThreadQueue().clear();
    // Both the time and the loading are satisfied by now; the missing report on the images alone
    // has to keep the title screen up.
    director.advanceFrames(300);
    EXPECT_FALSE(onMap());
}

TEST_F(Splash, MissingImagesAreLoggedAndSkipped) {
    // One potion and one mask are removed. Without the red potion its own variants are missing,
    // and without the zap mask that variant is missing for every colour, while the bomb variant of
    // the blue potion is still written.
    std::filesystem::remove(dir.path() + "assets/IPad/Potions/red_potion.png");
    std::filesystem::remove(dir.path() + "assets/IPad/zap.png");
    LogCapture log;
    director.runWithScene(SplashScene::scene());
    DerivedImageWriter::waitForWorkers();
    EXPECT_TRUE(log.contains("Derived image skipped: IPad/Potions/red_potion.png not found"));
    EXPECT_TRUE(log.contains("Derived image skipped: IPad/zap.png not found"));
    EXPECT_FALSE(std::filesystem::exists(files.getWritablePath() + "white_red_potion.png"));
    EXPECT_FALSE(std::filesystem::exists(files.getWritablePath() + "zap_blue_potion.png"));
    EXPECT_TRUE(std::filesystem::exists(files.getWritablePath() + "bomb_blue_potion.png"));
}

}  // namespace
