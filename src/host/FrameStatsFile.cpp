/*
 * Averages frame costs over stretches of at least one second and writes each stretch as one line.
 * The constructor takes the first clock readings, addFrame adds up counts and closes a stretch
 * once it is long enough, and writeLine prints the averages and starts the next. The destructor
 * writes what is left.
 */
#include "host/FrameStatsFile.h"

#include <algorithm>
#include <ctime>

#include "platform/Log.h"

namespace {

double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time of the calling thread: the frame loop runs on the main thread.
double mainThreadSeconds() {
    return secondsOf(CLOCK_THREAD_CPUTIME_ID);
}

double wallSeconds() {
    return secondsOf(CLOCK_MONOTONIC);
}

}  // namespace

FrameStatsFile::FrameStatsFile(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {
    if (!file_) {
        Log::print("Unable to write frame statistics to %s", path.c_str());
    }
    start_ = secondStart_ = wallSeconds();
    // CPU time belongs to the calling thread, so construction and every addFrame must happen on
    // the same thread.
    mainAtSecondStart_ = mainThreadSeconds();
}

FrameStatsFile::~FrameStatsFile() {
    if (file_) {
        // The last frame ends the last second: what the closing game does after it is no frame's.
        writeLine(lastFrameWall_, lastFrameMain_);
        std::fclose(file_);
    }
}

void FrameStatsFile::addFrame(int draws, int quads) {
    ++frames_;
    draws_ += draws;
    quads_ += quads;
    maxDraws_ = std::max(maxDraws_, draws);
    lastFrameWall_ = wallSeconds();
    lastFrameMain_ = mainThreadSeconds();
    // With frames 0.3 s apart the line comes at 1.2 s and covers four frames; the next stretch
    // starts there, not at 1.0.
    if (lastFrameWall_ - secondStart_ >= 1.0) {
        writeLine(lastFrameWall_, lastFrameMain_);
    }
}

void FrameStatsFile::writeLine(double now, double main) {
    // The frame check also guards the divisions below, as when the file closes right after a line.
    if (file_ && frames_ > 0) {
        const double frames = frames_;
        std::fprintf(
            file_,
            "{\"t\":%.2f,\"frames\":%d,\"draws\":%.1f,\"quads\":%.1f,\"mainMs\":%.3f,\"maxDraws\":%d}\n",
            now - start_, frames_, static_cast<double>(draws_) / frames, static_cast<double>(quads_) / frames,
            (main - mainAtSecondStart_) * 1000.0 / frames, maxDraws_);
        std::fflush(file_);
    }
    secondStart_ = now;
    mainAtSecondStart_ = main;
    frames_ = 0;
    draws_ = quads_ = 0;
    maxDraws_ = 0;
}
