#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

/// Collects log lines while it lives, instead of printing them.
class LogCapture {
public:
    LogCapture() {
        previous_ = Log::setSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { Log::setSink(std::move(previous_)); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

    /// Forgets the lines collected so far.
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
        lines_.shrink_to_fit();
    }

    /// The lines but the save's account of its writes ("Save ...", "Saved").
    std::vector<std::string> linesBesideSaves() const {
        std::vector<std::string> kept;
        for (const std::string& line : lines()) {
            if (line.rfind("Save ", 0) != 0 && line != "Saved") {
                kept.push_back(line);
            }
        }
        return kept;
    }

    /// True when some line is exactly this text.
    bool contains(const std::string& line) const {
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    /// True when some line starts with this text.
    bool containsPrefix(const std::string& prefix) const {
        const auto all = lines();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Log::Sink previous_;
};
