#include "screens/DerivedImageWriter.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/Director.h"
#include "engine/TextureSource.h"

namespace DerivedImageWriter {
namespace {

std::atomic<int> runningWorkers{0};

void forgetTexture(const std::string& file) {
    if (TextureSource* textures = Director::instance().getTextureSource()) {
        textures->forgetTexture(file);
    }
}

}  // namespace

void writeNow(const std::vector<DerivedImageJob>& jobs, const std::string& outputDir) {
    for (const DerivedImageJob& job : jobs) {
        if (job.write(outputDir)) {
            forgetTexture(outputDir + job.name);
        }
    }
}

void writeOnWorker(std::vector<DerivedImageJob> jobs, std::string outputDir, std::shared_ptr<bool> written) {
    ++runningWorkers;
    std::thread([jobs = std::move(jobs), outputDir = std::move(outputDir),
                 written = std::move(written)]() mutable {
        Director& director = Director::instance();
        for (const DerivedImageJob& job : jobs) {
            if (job.write(outputDir)) {
                director.postToMainThread([file = outputDir + job.name] { forgetTexture(file); });
            }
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
