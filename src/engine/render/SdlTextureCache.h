#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/SdlTexture.h"

class FileUtils;
struct SDL_Renderer;

/// Textures by full path, loaded once. An entry can be forgotten so that a file rewritten at
/// run time (the derived potion images) is read again.
class SdlTextureCache {
public:
    SdlTextureCache(SDL_Renderer* renderer, const FileUtils& files) : renderer_(renderer), files_(files) {}

    /// The texture of an image file (a name resolved through the file utilities, or a full
    /// path); null, with a log line, when it cannot be loaded.
    std::shared_ptr<SdlTexture> load(const std::string& name);
    void forget(const std::string& name);
    size_t size() const { return textures_.size(); }

private:
    SDL_Renderer* renderer_ = nullptr;
    const FileUtils& files_;
    std::map<std::string, std::shared_ptr<SdlTexture>> textures_;
};
