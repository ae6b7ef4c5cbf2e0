/*
 * Loads a font on the first request for its path and hands out the same shared object afterwards.
 * The text is read and parsed, then one texture is requested for each page file, and only a
 * finished font enters the map. A failed read or parse is not stored, so the next request tries
 * again.
 */
#include "engine/BitmapFontCache.h"

#include "engine/BitmapFont.h"
#include "engine/FileSource.h"
#include "engine/TextureSource.h"
#include "platform/Log.h"

std::shared_ptr<const BitmapFont> BitmapFontCache::load(const std::string& path, FileSource* files,
                                                        TextureSource* textures) {
    const auto cached = fonts_.find(path);
    if (cached != fonts_.end()) {
        return cached->second;
    }
    const auto text = files != nullptr ? files->readFile(path) : std::nullopt;
    if (!text) {
        Log::print("Bitmap font: cannot read %s", path.c_str());
        return nullptr;
    }
    auto font = BitmapFont::parse(*text);
    if (!font) {
        Log::print("Bitmap font: %s is not a usable font", path.c_str());
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::vector<std::shared_ptr<Texture>> pages;
    for (const std::string& file : font->getPageFiles()) {
        auto texture = textures != nullptr ? textures->loadTexture(folder + file) : nullptr;
        if (!texture) {
            Log::print("Bitmap font: cannot load page %s%s", folder.c_str(), file.c_str());
        }
        // A page that failed to load still takes its slot, as null, because textures are looked up
        // by page id.
        pages.push_back(std::move(texture));
    }
    font->setPageTextures(std::move(pages));
    auto shared = std::make_shared<const BitmapFont>(std::move(*font));
    fonts_[path] = shared;
    return shared;
}
