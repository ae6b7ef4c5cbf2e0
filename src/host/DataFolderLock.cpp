/*
 * Takes an exclusive flock without waiting and keeps the file's descriptor open until destruction,
 * because closing it is what gives the lock up.
 */
#include "host/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

DataFolderLock::~DataFolderLock() {
    if (fd_ != -1) {
        close(fd_);
    }
}

bool DataFolderLock::acquire(const std::string& folder) {
    // The name is appended as is, so the folder must end with a slash.
    const std::string path = folder + "vialora.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd == -1) {
        Log::print("No lock on the data folder (%s): %s", path.c_str(), std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept now, since the calls below may change errno.
        const bool heldByAnother = errno == EWOULDBLOCK;
        if (!heldByAnother) {
            Log::print("No lock on the data folder (%s): %s", path.c_str(), std::strerror(errno));
        }
        close(fd);
        return !heldByAnother;
    }
    fd_ = fd;
    return true;
}
