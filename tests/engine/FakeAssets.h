/*
 * Answers the engine's requests for images and files from two in-memory maps keyed by the exact
 * path, so a test adds what it needs before engine code asks for it. A path that was not added
 * counts as missing, and nothing is looked up on disk. Text becomes a texture whose size depends
 * only on its length and the font size.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "FakeTexture.h"
#include "engine/FileSource.h"
#include "engine/SystemFontSource.h"
#include "engine/Texture.h"
#include "engine/TextureSource.h"

/// Images, files and a system font held in memory, installed in the director while it lives.
class FakeAssets : public TextureSource, public FileSource, public SystemFontSource {
public:
    FakeAssets();
    ~FakeAssets() override;

    void addImage(const std::string& path, Size pixels) {
        images_[path] = std::make_shared<FakeTexture>(pixels);
    }
    void addFile(const std::string& path, std::string text) { files_[path] = std::move(text); }

    std::shared_ptr<Texture> loadTexture(const std::string& path) override {
        const auto found = images_.find(path);
        // Repeated loads of one path hand out the same texture object, which the map goes on
        // sharing.
        return found == images_.end() ? nullptr : found->second;
    }
    std::optional<std::string> readFile(const std::string& path) override {
        const auto found = files_.find(path);
        return found == files_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::string fullPathForFilename(const std::string& name) const override {
        // Both maps are searched, so a name resolves to itself whether it was added as a file or
        // as an image.
        return files_.count(name) || images_.count(name) ? name : "";
    }
    const std::string& getWritablePath() const override { return writablePath_; }
    /// Every character is 0.5 × the size wide and the size high; only "Arial" exists.
    std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontName,
                                        float fontSize) override {
        if (fontName != "Arial") {
            return nullptr;
        }
        // "Credits" at size 16 gives 0.5 × 16 × 7 = 56 by 16.
        return std::make_shared<FakeTexture>(
            Size{0.5f * fontSize * static_cast<float>(text.size()), fontSize});
    }

private:
    std::map<std::string, std::shared_ptr<Texture>> images_;
    std::map<std::string, std::string> files_;
    std::string writablePath_ = "/writable/";
};
