#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "SqlDatabase.h"

class Fiber;

/// Writes of many requests committed together: the database's writers each take every write
/// that is waiting, run them in one transaction and commit once, so a commit (and its disk
/// sync) is shared by all the requests that arrived meanwhile. write() returns after the commit
/// of its own work, true only when it was stored. When a combined transaction fails, each of its
/// works is tried again in a transaction of its own, so one bad write fails only its request.
/// A write called on a fiber suspends the fiber, not its thread, and the writer hands all the
/// fibers of a commit back to their loop at once.
///
///     GroupCommit writer(database);
///     bool stored = writer.write([&](SqlSession& session) { session.run(kInsertEvent, {...}); });
class GroupCommit {
public:
    explicit GroupCommit(SqlDatabase& database);
    /// Finishes the writes already waiting.
    ~GroupCommit();

    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    /// Safe from any thread; the work runs on a writer thread and may be run twice (the first
    /// run rolled back), so it must only set what it reports, never add to it.
    bool write(const SqlDatabase::Work& work);

    /// Writes combined into one transaction at most.
    static constexpr size_t kMostPerCommit = 1024;

private:
    /// One request's work, on its own stack until its commit. On a fiber the fiber is resumed
    /// once `stored` is set; otherwise the answer comes through a promise of its own, so the
    /// threads of a commit wake without contending for the queue's lock.
    struct Waiting {
        const SqlDatabase::Work* work;
        Fiber* fiber = nullptr;
        bool stored = false;
        std::promise<bool> answered;
    };

    void queue(Waiting* waiting);
    void writerLoop();
    void commit(const std::vector<Waiting*>& batch);

    SqlDatabase& database_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Waiting*> waiting_;
    bool stopping_ = false;
    std::vector<std::thread> writers_;
};
