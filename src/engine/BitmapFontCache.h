#pragma once

#include <map>
#include <memory>
#include <string>

class BitmapFont;
class FileSource;
class TextureSource;

/// Bitmap fonts by path, loaded once: the .fnt through the file source, its pages (named relative
/// to the .fnt file) through the texture source.
class BitmapFontCache {
public:
    /// The font, or null (logged) when the file is missing or broken.
    std::shared_ptr<const BitmapFont> load(const std::string& path, FileSource* files,
                                           TextureSource* textures);
    void clear() { fonts_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const BitmapFont>> fonts_;
};
