#pragma once

#include <string>

/// A bar on standard error that grows as work is done; drawn only on a terminal, so logs and
/// pipes stay clean.
///
///     ProgressBar progress(games);
///     progress.update(done);
class ProgressBar {
public:
    /// `minimumTotal`: smaller jobs finish too fast to be worth a bar.
    explicit ProgressBar(int total, int minimumTotal = 100, std::string unit = "");
    ~ProgressBar();

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(int done);

private:
    int total_;
    bool shown_;
    std::string unit_;
    int lastDone_ = -1;
};
