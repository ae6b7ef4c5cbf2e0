/*
 * Gathers writes from many threads into shared transactions. write() keeps a Waiting on its own
 * stack and queues a pointer to it; a writer thread takes up to kMostPerCommit of them, runs their
 * works together and answers each. mutex_ guards waiting_ and stopping_ and is released during the
 * commit, so new writes can queue meanwhile.
 */
#include "GroupCommit.h"

#include "Fiber.h"

GroupCommit::GroupCommit(SqlDatabase& database) : database_(database) {
    for (int i = 0; i < database.writers(); ++i) {
        writers_.emplace_back([this] { writerLoop(); });
    }
}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    arrived_.notify_all();
    for (std::thread& writer : writers_) {
        writer.join();
    }
}

bool GroupCommit::write(const SqlDatabase::Work& work) {
    Waiting waiting;
    waiting.work = &work;
    if (Fiber* const fiber = Fiber::current()) {
        waiting.fiber = fiber;
        // Queued only once the fiber is off its stack; otherwise a writer could wake it while it
        // still runs.
        fiber->suspend([&] { queue(&waiting); });
        return waiting.stored;
    }
    std::future<bool> stored = waiting.answered.get_future();
    queue(&waiting);
    return stored.get();
}

void GroupCommit::queue(Waiting* waiting) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(waiting);
    }
    arrived_.notify_one();
}

void GroupCommit::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        arrived_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        // Empty here means stopping_ is set, so writers leave only after the queue is drained.
        if (waiting_.empty()) {
            return;
        }
        std::vector<Waiting*> batch;
        while (!waiting_.empty() && batch.size() < kMostPerCommit) {
            batch.push_back(waiting_.front());
            waiting_.pop_front();
        }
        lock.unlock();
        commit(batch);
        lock.lock();
    }
}

void GroupCommit::commit(const std::vector<Waiting*>& batch) {
    const bool together = database_.transact([&](SqlSession& session) {
        for (Waiting* waiting : batch) {
            (*waiting->work)(session);
        }
    });
    std::vector<Fiber*> resumable;
    for (Waiting* waiting : batch) {
        // A failed batch of three is retried as three transactions; a batch of one has already
        // failed alone and is not repeated.
        const bool stored = together || (batch.size() > 1 && database_.transact(*waiting->work));
        if (waiting->fiber) {
            waiting->stored = stored;
            resumable.push_back(waiting->fiber);
            continue;
        }
        // The promise is moved out first: its request may end, and free it, as soon as it is set.
        std::promise<bool> answer = std::move(waiting->answered);
        answer.set_value(stored);
    }
    // Comes after every stored flag is set, because a resumed fiber reads its flag and then gives
    // up the Waiting.
    Fiber::wake(resumable);
}
