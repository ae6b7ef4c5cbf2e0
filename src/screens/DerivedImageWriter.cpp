#include "screens/DerivedImageWriter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/Director.h"
#include "engine/TextureSource.h"
#include "engine/image/AtlasPage.h"
#include "platform/Log.h"

namespace DerivedImageWriter {
namespace {

std::atomic<int> runningWorkers{0};

constexpr const char* kPagePrefix = "derived-atlas-";
// The atlas takes the potion-sized images; a larger one (the grey menu) would make the page
// several times larger for an image seldom shown, so it is drawn from its own file.
constexpr int kLargestPackedSide = 256;

void forgetTexture(const std::string& file) {
    if (TextureSource* textures = Director::instance().getTextureSource()) {
        textures->forgetTexture(file);
    }
}

// A page named by its pixels: a frame table read before the new one was written still names
// the page it was made with, or a page no longer there (its images then come from their files).
std::string pageName(const Image& page) {
    uint32_t hash = 2166136261u;
    for (const uint8_t byte : page.pixels()) {
        hash = (hash ^ byte) * 16777619u;
    }
    char name[40];
    std::snprintf(name, sizeof name, "%s%08x.png", kPagePrefix, hash);
    return name;
}

bool replaceFile(const std::string& temporary, const std::string& file) {
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

void removeOtherPages(const std::string& outputDir, const std::string& kept) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(outputDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPagePrefix, 0) == 0 && name != kept) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

// Packs the images just written onto one atlas page beside them, with its frame table, so that
// they draw with the game's other images in few calls. Each file is replaced whole, so a reader
// finds the old one or the new one; without an atlas every image is drawn from its own file.
void packIntoAtlas(const std::string& outputDir, const std::vector<std::string>& written) {
    std::map<std::string, Image> images;
    for (const std::string& name : written) {
        auto image = Image::loadPng(outputDir + name);
        if (image && image->width() <= kLargestPackedSide && image->height() <= kLargestPackedSide) {
            images.emplace(name, std::move(*image));
        }
    }
    auto atlas = packAtlasPage(images, "");
    if (!atlas) {
        return;
    }
    const std::string page = pageName(atlas->page);
    for (auto& [name, frame] : atlas->frames) {
        frame.page = page;
    }
    const std::string table = outputDir + kAtlasFramesFile;
    std::ofstream(table + ".new") << formatAtlasFrames(atlas->frames);
    if (!atlas->page.savePng(outputDir + page + ".new") ||
        !replaceFile(outputDir + page + ".new", outputDir + page) || !replaceFile(table + ".new", table)) {
        Log::print("The derived images' atlas could not be written in %s; they are drawn from their files",
                   outputDir.c_str());
        return;
    }
    removeOtherPages(outputDir, page);
}

// Writes every job's image, then their atlas; answers the names written.
std::vector<std::string> writeAll(const std::vector<DerivedImageJob>& jobs, const std::string& outputDir) {
    std::vector<std::string> written;
    for (const DerivedImageJob& job : jobs) {
        if (job.write(outputDir)) {
            written.push_back(job.name);
        }
    }
    packIntoAtlas(outputDir, written);
    return written;
}

}  // namespace

void writeNow(const std::vector<DerivedImageJob>& jobs, const std::string& outputDir) {
    for (const std::string& name : writeAll(jobs, outputDir)) {
        forgetTexture(outputDir + name);
    }
}

void writeOnWorker(std::vector<DerivedImageJob> jobs, std::string outputDir, std::shared_ptr<bool> written) {
    ++runningWorkers;
    std::thread([jobs = std::move(jobs), outputDir = std::move(outputDir),
                 written = std::move(written)]() mutable {
        Director& director = Director::instance();
        for (const std::string& name : writeAll(jobs, outputDir)) {
            director.postToMainThread([file = outputDir + name] { forgetTexture(file); });
        }
        director.postToMainThread([written] { *written = true; });
        // Nothing of the worker is left once it no longer counts as running.
        jobs.clear();
        written.reset();
        --runningWorkers;
    }).detach();
}

void waitForWorkers() {
    while (runningWorkers > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace DerivedImageWriter
