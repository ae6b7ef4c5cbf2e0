/*
 * Redraws a single terminal line in place by returning to its start, and ends that line on
 * destruction so later output begins on a fresh one.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <cstdio>

ProgressBar::ProgressBar(int total, int minimumTotal, std::string unit)
    : total_(total),
      shown_(total >= minimumTotal && total > 0 && isatty(STDERR_FILENO)),
      unit_(std::move(unit)) {}

ProgressBar::~ProgressBar() {
    if (shown_) {
        std::fprintf(stderr, "\n");
    }
}

void ProgressBar::update(int done) {
    const int percent = done * 100 / total_;
    // Redraw only when the picture changes: a bar per game would flood a slow terminal.
    const int shownDone = unit_.empty() ? percent : done;
    // Without a unit, 10 to 19 done of 1000 all count as 1 % and draw once.
    if (!shown_ || shownDone == lastDone_) {
        return;
    }
    lastDone_ = shownDone;
    // One mark per two percent: 37 % draws 18 of 50.
    const std::string bar(static_cast<size_t>(percent / 2), '#');
    if (unit_.empty()) {
        std::fprintf(stderr, "\r[%-50s] %3d%%", bar.c_str(), percent);
    } else {
        std::fprintf(stderr, "\r[%-50s] %d/%d %s", bar.c_str(), done, total_, unit_.c_str());
    }
    std::fflush(stderr);
}
