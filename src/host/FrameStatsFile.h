#pragma once

#include <cstdio>
#include <string>

/// The --frame-stats file: once a second of the run, one JSON line with the frames drawn in that
/// second and, per frame on average, the draw submissions and quads handed to SDL and the main
/// thread's CPU milliseconds, then the most draw submissions of one of its frames:
///
///     {"t":3.00,"frames":60,"draws":41.0,"quads":812.4,"mainMs":1.120,"maxDraws":44}
///
/// "t" is seconds since the file was opened, at the end of the second described. A second
/// without frames (the game in the background) writes no line; the last, shorter one is written
/// as the file closes.
class FrameStatsFile {
public:
    /// Nothing is written (with a log line) when the file cannot be opened.
    explicit FrameStatsFile(const std::string& path);
    ~FrameStatsFile();
    FrameStatsFile(const FrameStatsFile&) = delete;
    FrameStatsFile& operator=(const FrameStatsFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    /// Counts one frame drawn; writes the line of a second that is over.
    void addFrame(int draws, int quads);

private:
    /// Writes the second that ended at `now` (wall clock) and `main` (main-thread CPU time).
    void writeLine(double now, double main);

    std::FILE* file_ = nullptr;
    double start_ = 0.0;
    double secondStart_ = 0.0;
    double mainAtSecondStart_ = 0.0;
    double lastFrameWall_ = 0.0;
    double lastFrameMain_ = 0.0;
    int frames_ = 0;
    long long draws_ = 0;
    long long quads_ = 0;
    int maxDraws_ = 0;
};
