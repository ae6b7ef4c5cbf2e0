#include "host/FrameStatsFile.h"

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
    mainAtSecondStart_ = mainThreadSeconds();
}

FrameStatsFile::~FrameStatsFile() {
    if (file_) {
        std::fclose(file_);
    }
}

void FrameStatsFile::addFrame(int draws, int quads) {
    ++frames_;
    draws_ += draws;
    quads_ += quads;
    const double now = wallSeconds();
    if (now - secondStart_ < 1.0) {
        return;
    }
    const double main = mainThreadSeconds();
    writeLine(now, main - mainAtSecondStart_);
    secondStart_ = now;
    mainAtSecondStart_ = main;
    frames_ = 0;
    draws_ = quads_ = 0;
}

void FrameStatsFile::writeLine(double now, double mainSeconds) {
    if (!file_ || frames_ == 0) {
        return;
    }
    const double frames = frames_;
    std::fprintf(file_, "{\"t\":%.2f,\"frames\":%d,\"draws\":%.1f,\"quads\":%.1f,\"mainMs\":%.3f}\n",
                 now - start_, frames_, static_cast<double>(draws_) / frames,
                 static_cast<double>(quads_) / frames, mainSeconds * 1000.0 / frames);
    std::fflush(file_);
}
