#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/TextureSource.h"
#include "engine/image/AtlasFrames.h"
#include "engine/render/SdlTexture.h"

class FileUtils;
struct SDL_Renderer;

/// Textures by full path, loaded once. An image that the frame table of its folder (or of a
/// folder above it) places on an atlas page is drawn from that page, so that images of one
/// screen share a texture; any other image gets a texture of its own. An entry can be forgotten
/// so that a file rewritten at run time (the derived potion images) is read again, and with it
/// the frame table of its folder.
class SdlTextureCache : public TextureSource {
public:
    /// Ignore draws every image from its own file, as the atlases must look.
    enum class Atlases { Use, Ignore };

    SdlTextureCache(SDL_Renderer* renderer, const FileUtils& files, Atlases atlases = Atlases::Use)
        : renderer_(renderer), files_(files), useAtlases_(atlases == Atlases::Use) {}

    /// The texture of an image file (a name resolved through the file utilities, or a full
    /// path); null, with a log line, when it cannot be loaded.
    std::shared_ptr<SdlTexture> load(const std::string& name);
    void forget(const std::string& name);

    std::shared_ptr<Texture> loadTexture(const std::string& path) override { return load(path); }
    void forgetTexture(const std::string& path) override { forget(path); }
    size_t size() const { return textures_.size(); }

private:
    std::shared_ptr<SdlTexture> fromFile(const std::string& path) const;
    /// Null when no frame table places the image, or its page cannot be loaded (logged).
    std::shared_ptr<SdlTexture> fromAtlas(const std::string& path);
    const std::map<std::string, AtlasFrame>& framesIn(const std::string& folder);
    std::shared_ptr<SdlTexture> page(const std::string& path);

    SDL_Renderer* renderer_ = nullptr;
    const FileUtils& files_;
    bool useAtlases_ = true;
    std::map<std::string, std::shared_ptr<SdlTexture>> textures_;
    /// Each folder's frame table, read once (empty for a folder without one).
    std::map<std::string, std::map<std::string, AtlasFrame>> framesByFolder_;
    /// Pages live as long as an image drawn from them.
    std::map<std::string, std::weak_ptr<SdlTexture>> pages_;
};
