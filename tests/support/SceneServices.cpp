/*
 * Gives scenes their files, textures and sound through the director. The constructor sets up the
 * search path and writable folder, builds the texture source over the same FileUtils and resets
 * the scene table and GameData. Only install() hands the director pointers to these members, and
 * the destructor takes them back. Textures carry a size read from the PNG header and are cached by
 * path.
 */
#include "SceneServices.h"

#include "FakeTexture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "engine/TextureSource.h"
#include "engine/audio/Audio.h"
#include "screens/SavedProgressLoader.h"
#include "state/CGameData.h"

namespace {

// Each byte is widened before its shift, so a high first byte cannot overflow a signed int. Bytes
// 0, 0, 2, 28 give 2 * 256 + 28 = 540.
uint32_t bigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// A PNG's size stands in its header (IHDR: width and height after the 16-byte start), so a test
// reads 24 bytes instead of decoding the image.
std::optional<Size> pngSize(const std::string& path) {
    unsigned char header[24] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    const size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // A file shorter than 24 bytes is refused here too, so the size fields below are known to have
    // been read.
    if (read != sizeof header || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return std::nullopt;
    }
    return Size(static_cast<float>(bigEndian(header + 16)), static_cast<float>(bigEndian(header + 20)));
}

// A first launch on a new save, with the level screens' profile of a large phone.
void resetGameData() {
    GameData.database->Init();
    GameData.initGameData();
    GameData.ClearLevels();
    loadSavedProgress(GameData);
    // These values are set after the saved progress is loaded, so they win over whatever the load
    // put in the same fields.
    GameData.askedForFbLike = false;
    GameData.highestUnlockedLevel = 1;
    GameData.resourceDir = "IPad/";
    GameData.layoutScale = 2.0f;
    GameData.fontNumbers = {1, 3, 4};
    GameData.contentScaleFactor = 1.0f;
    GameData.portraitSize = {540, 960};
    GameData.landscapeSize = {960, 540};
    GameData.currentLevel = 1;
    GameData.lastLevelPlayed = 0;
    GameData.mapFocusLevel = 0;
    GameData.outOfTokensPrompt = false;
    GameData.moreLevelsPrompt = false;
    GameData.resetLevelRun();
    // Fixed seeds make the random sequences start the same way for each test.
    GameData.randomSource.seed(1);
    GameData.decorationRandom.seed(2);
}

}  // namespace

/// Textures of the real asset files, each only its size.
class PngSizedTextures : public TextureSource {
public:
    explicit PngSizedTextures(const FileUtils& files) : files_(files) {}

    std::shared_ptr<Texture> loadTexture(const std::string& path) override {
        const auto cached = cache_.find(path);
        if (cached != cache_.end()) {
            return cached->second;
        }
        const auto size = pngSize(files_.fullPathForFilename(path));
        std::shared_ptr<Texture> texture = size ? std::make_shared<FakeTexture>(*size) : nullptr;
        // A failed load is cached as null as well, so an image added after its first request is
        // not picked up.
        cache_[path] = texture;
        return texture;
    }

private:
    const FileUtils& files_;
    std::map<std::string, std::shared_ptr<Texture>> cache_;
};

SceneServices::SceneServices() {
    files_.addSearchPath(VIALORA_SOURCE_ASSETS_DIR);
    files_.setWritablePath(dir_.path() + "writable");
    textures_ = std::make_unique<PngSizedTextures>(files_);
    SceneTable::clear();
    resetGameData();
}

SceneServices::~SceneServices() {
    Director& director = Director::instance();
    // The director outlives this object and holds plain pointers to its members, so they are
    // withdrawn before the members are destroyed.
    director.setFileSource(nullptr);
    director.setTextureSource(nullptr);
    Audio::install(nullptr);
    SceneTable::clear();
}

void SceneServices::install() {
    Director& director = Director::instance();
    director.setFileSource(&files_);
    director.setTextureSource(textures_.get());
    Audio::install(&audio_);
}

void SceneServices::addGameFile(const std::string& name, const std::string& text) {
    // The writable folder is searched before the assets, as for the derived images.
    const std::string path = files_.getWritablePath() + name;
    // The name may contain folders, as "Levels/3.xml" does, and ofstream does not create them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
