#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

/// Runs `work(i)` for i from 0 to count - 1 in up to `workers` child processes and gathers the
/// answers in order. Processes rather than threads: a game keeps its state in the global
/// GameData, so each level is played in a process of its own. The answer type must be plain
/// data (it travels through a pipe). A child that dies or answers short yields `failed`.
///
///     auto results = runInWorkers<Stats>(levels.size(), 8, measure, Stats{}, [](int done) {});
template <typename Answer>
std::vector<Answer> runInWorkers(size_t count, int workers, const std::function<Answer(size_t)>& work,
                                 const Answer& failed, const std::function<void(int done)>& progress) {
    static_assert(std::is_trivially_copyable_v<Answer>);
    std::vector<Answer> answers(count, failed);
    if (workers <= 1) {
        for (size_t i = 0; i < count; ++i) {
            answers[i] = work(i);
            progress(static_cast<int>(i + 1));
        }
        return answers;
    }
    std::map<pid_t, std::pair<size_t, int>> running;  // child → (index, read end of its pipe)
    size_t next = 0;
    int done = 0;
    std::fflush(nullptr);  // a child must not write out the parent's buffered output again
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < workers) {
            int ends[2];
            if (pipe(ends) != 0) {
                break;
            }
            const pid_t child = fork();
            if (child == 0) {
                close(ends[0]);
                const Answer answer = work(next);
                const ssize_t written = write(ends[1], &answer, sizeof answer);
                _exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
            }
            close(ends[1]);
            if (child < 0) {
                close(ends[0]);
                break;
            }
            running[child] = {next++, ends[0]};
        }
        if (running.empty()) {
            // No process could be started: carry on in this one.
            answers[next] = work(next);
            progress(++done);
            ++next;
            continue;
        }
        int status = 0;
        const pid_t finished = waitpid(-1, &status, 0);
        const auto found = running.find(finished);
        if (found == running.end()) {
            continue;
        }
        const auto [index, readEnd] = found->second;
        Answer answer;
        // The answer is smaller than a pipe's buffer, so the child never waited for this read.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            read(readEnd, &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer)) {
            answers[index] = answer;
        }
        close(readEnd);
        running.erase(found);
        progress(++done);
    }
    return answers;
}
