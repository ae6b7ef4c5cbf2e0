#pragma once

#include <string>

/// The game's hold on its data folder for as long as it runs: the file "vialora.lock" there,
/// locked with flock. A second copy of the game on the same folder (and so the same save) cannot
/// take it, and stops instead of playing on a save the first copy is writing. The lock goes with
/// the process, however it ends, so a crash never leaves the folder locked.
///
///     DataFolderLock lock;
///     if (!lock.acquire(folder)) { /* another copy runs */ }
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// False only when another process (or another lock in this one) holds the folder. A folder
    /// where the lock file cannot be made counts as free: the save reports its own trouble.
    bool acquire(const std::string& folder);

private:
    int fd_ = -1;
};
