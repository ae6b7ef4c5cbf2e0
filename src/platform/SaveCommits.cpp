/*
 * Keeps one process-wide atomic counter, so increments from several threads are never lost.
 */
#include "platform/SaveCommits.h"

#include <atomic>

namespace {

std::atomic<uint64_t> commits{0};

}  // namespace

namespace SaveCommits {

void committed() {
    ++commits;
}

uint64_t count() {
    return commits.load();
}

}  // namespace SaveCommits
