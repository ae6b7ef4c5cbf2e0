#include "engine/render/SdlTextureCache.h"

#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "platform/Log.h"

std::shared_ptr<SdlTexture> SdlTextureCache::load(const std::string& name) {
    const std::string path = files_.fullPathForFilename(name);
    if (path.empty()) {
        Log::print("Image not found: %s", name.c_str());
        return nullptr;
    }
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second;
    }
    std::string error;
    const auto image = Image::loadPng(path, &error);
    if (!image) {
        Log::print("Unable to load image %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    std::shared_ptr<SdlTexture> texture = SdlTexture::fromImage(renderer_, *image);
    if (texture) {
        textures_[path] = texture;
    }
    return texture;
}

void SdlTextureCache::forget(const std::string& name) {
    const std::string path = files_.fullPathForFilename(name);
    textures_.erase(path.empty() ? name : path);
}
