#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// One derived image to write: its file name in the writable folder and how to make it there
/// (true when the file was written). A job touches nothing but its own files, so any thread may
/// run it.
struct DerivedImageJob {
    std::string name;
    std::function<bool(const std::string& outputDir)> write;
};

/// Writes derived images into the writable folder (`outputDir`, ending with '/') and packs the
/// potion-sized ones written onto one atlas page there, with its frame table (replacing the last
/// writing's), then tells the texture cache to forget any older copy of each file written.
///
///     auto written = std::make_shared<bool>(false);
///     DerivedImageWriter::writeOnWorker(jobs, folder, written);  // *written is true later
namespace DerivedImageWriter {

/// Writes on the calling thread (the main thread: it also forgets the textures at once).
void writeNow(const std::vector<DerivedImageJob>& jobs, const std::string& outputDir);

/// Writes on a worker thread of its own. Each texture is forgotten on the main thread, through
/// its queue, and after the last of them `*written` becomes true there, so whoever waits on the
/// main thread for it finds every file written and no stale texture left.
void writeOnWorker(std::vector<DerivedImageJob> jobs, std::string outputDir, std::shared_ptr<bool> written);

/// Blocks until no worker is writing. Whoever ends the game (or launches it again in the same
/// process) calls it first, so no worker outlives what it writes with.
void waitForWorkers();

}  // namespace DerivedImageWriter
