/*
 * Uploads queued events from a background thread, one per pass, and removes an event only after
 * the server's answer settles it. Any other failure leaves the row in place, so the next pass
 * tries the same event again. The mutex guards the stop flag, and the condition variable lets a
 * stop cut the pause between passes short.
 */
#include "online/EventSender.h"

#include <map>

#include "online/ServerRequests.h"
#include "platform/Log.h"
#include "state/SQLiteDatabase.h"

EventSender::EventSender(SQLiteDatabase& queue, Options options)
    : queue_(queue), options_(std::move(options)) {}

EventSender::~EventSender() {
    stop();
}

void EventSender::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Assigning over a joinable thread would end the process. The stop flag is never reset, so a
    // stopped sender cannot be started again.
    if (!thread_.joinable() && !stopping_) {
        thread_ = std::thread([this] { run(); });
    }
}

void EventSender::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the lock, because run() needs the mutex to see the flag and would otherwise
    // never finish.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void EventSender::run() {
    Log::print("eventSendingThread...");
    while (true) {
        if (!options_.isPaused || !options_.isPaused()) {
            sendOldestEvent();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // The flag is tested before waiting as well, so a stop made during a send is noticed
        // without another interval.
        if (wake_.wait_for(lock, options_.interval, [this] { return stopping_; })) {
            return;
        }
    }
}

bool EventSender::sendOldestEvent() {
    std::string time, type, data;
    int64_t id = 0;
    if (!queue_.IsOpen() || !queue_.GetEvent(time, type, data, id)) {
        return false;
    }
    Log::print("event time: %s", time.c_str());
    const std::map<std::string, std::string> fields = {
        {"data", data}, {"device_id", options_.deviceId}, {"time", time},
        {"type", type}, {"version", options_.appVersion},
    };
    const ServerAnswer answer = postForm(options_.serverUrl + "insert-event.php", fields);
    if (answer.refusedForGood()) {
        // Kept, it would be sent again at every launch and hold back every event behind it.
        Log::print("The server refused the event for good (HTTP %ld); it is dropped", answer.status);
        queue_.DeleteEvent(id);
        // False here means not delivered, although the event has left the queue.
        return false;
    }
    if (!answer.accepted()) {
        Log::print("failed!!!");
        Log::print("The event stays queued (HTTP status %ld)", answer.status);
        return false;
    }
    Log::print("success!!!");
    // Deleted only after the answer, so if the process ends in between, the event is sent again
    // rather than lost.
    queue_.DeleteEvent(id);
    return true;
}
