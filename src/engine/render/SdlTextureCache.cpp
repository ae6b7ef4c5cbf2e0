/*
 * Resolves a name to a full path and keeps one texture per path. A miss tries the atlas tables
 * first, if they are in use, and then the image's own file. Cached regions hold their page, while
 * the page map holds only weak references, so a page goes when its last region does.
 */
#include "engine/render/SdlTextureCache.h"

#include <fstream>
#include <sstream>

#include "engine/files/FileUtils.h"
#include "engine/image/SurfaceImage.h"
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
    std::shared_ptr<SdlTexture> texture = useAtlases_ ? fromAtlas(path) : nullptr;
    if (!texture) {
        texture = fromFile(path);
    }
    // Failures are not remembered, so a later load of the same name tries again.
    if (texture) {
        textures_[path] = texture;
    }
    return texture;
}

void SdlTextureCache::forget(const std::string& name) {
    const std::string path = files_.fullPathForFilename(name);
    // When the name no longer resolves, it is itself taken as the key, so an entry made under that
    // full path can still be dropped.
    const std::string& file = path.empty() ? name : path;
    textures_.erase(file);
    // A file rewritten beside a frame table may come with a new table (the derived images').
    framesByFolder_.erase(file.substr(0, file.rfind('/') + 1));
}

std::shared_ptr<SdlTexture> SdlTextureCache::fromFile(const std::string& path) const {
    std::string error;
    const RgbaSurface image = loadRgbaSurface(path, &error);
    if (!image) {
        Log::print("Unable to load image %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return SdlTexture::fromRgbaPixels(renderer_, image->w, image->h, image->pixels, image->pitch);
}

// For "a/b/c.png" this looks up "c.png" in the table of "a/b/", then "b/c.png" in that of "a/".
// Stopping at slash 0 also keeps slash - 1 from wrapping round.
std::shared_ptr<SdlTexture> SdlTextureCache::fromAtlas(const std::string& path) {
    // The nearest folder above the image whose frame table names it.
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        const std::string folder = path.substr(0, slash + 1);
        const auto& frames = framesIn(folder);
        const auto frame = frames.find(path.substr(slash + 1));
        if (frame == frames.end()) {
            continue;
        }
        const std::shared_ptr<SdlTexture> atlas = page(folder + frame->second.page);
        const AtlasFrame& f = frame->second;
        if (!atlas || f.x + f.width > atlas->width() || f.y + f.height > atlas->height()) {
            Log::print("Atlas %s does not hold %s; it is drawn from its own file", f.page.c_str(),
                       path.c_str());
            return nullptr;
        }
        return SdlTexture::region(atlas, {f.x, f.y, f.width, f.height});
    }
    return nullptr;
}

const std::map<std::string, AtlasFrame>& SdlTextureCache::framesIn(const std::string& folder) {
    if (const auto known = framesByFolder_.find(folder); known != framesByFolder_.end()) {
        return known->second;
    }
    // The entry is made before the file is opened, so a folder without a table is not looked at
    // again until it is forgotten.
    auto& frames = framesByFolder_[folder];
    const std::string table = folder + kAtlasFramesFile;
    if (std::ifstream file{table}) {
        std::ostringstream text;
        text << file.rdbuf();
        frames = parseAtlasFrames(text.str(), table);
    }
    return frames;
}

std::shared_ptr<SdlTexture> SdlTextureCache::page(const std::string& path) {
    // A failed page leaves an expired reference, so the next request reads the file again.
    if (auto loaded = pages_[path].lock()) {
        return loaded;
    }
    std::shared_ptr<SdlTexture> loaded = fromFile(path);
    pages_[path] = loaded;
    return loaded;
}
