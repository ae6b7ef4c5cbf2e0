#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class SQLiteDatabase;

/// The upload of the event queue ("eventSendingThread"): one pass at the start and then one
/// every interval (5 s), each sending the oldest queued event to "insert-event.php" and deleting
/// it once the server accepted it (or refused it for good, see ServerAnswer::refusedForGood).
/// Nothing is sent while the game is paused. Events queued while offline stay in the database and
/// go out, in order, after a restart.
///
/// The device id, version and server address are copied at construction, so the thread never
/// reads strings the main thread writes.
///
///     EventSender sender(*GameData.database, {GameData.serverUrl, deviceId, version, isPaused});
///     sender.start();  // stopped by stop() or the destructor
class EventSender {
public:
    struct Options {
        std::string serverUrl;  ///< The base address, ending in "/".
        std::string deviceId;
        std::string appVersion;
        /// True while the game is in the background; read from the upload thread.
        std::function<bool()> isPaused;
        std::chrono::milliseconds interval{5000};
    };

    EventSender(SQLiteDatabase& queue, Options options);
    ~EventSender();

    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;

    /// Starts the upload thread (once; later calls do nothing).
    void start();
    /// Ends the upload thread after the request in flight, if any.
    void stop();

    /// One pass on the calling thread: sends the oldest event; true when it was delivered.
    bool sendOldestEvent();

private:
    void run();

    SQLiteDatabase& queue_;
    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
