/*
 * Wraps SQLite's default file layer so that writes following one another in a write-ahead log
 * reach the system as one. layerOpen gives files opened with SQLITE_OPEN_WAL the kLogMethods table
 * and lets the system open the others directly in the same memory. logWrite gathers bytes in the
 * LogFile, and the calls that depend on the file's contents or size run writeOut first. A delayed
 * write's error is therefore returned by a later call than the one that supplied the data.
 */
#include "SqliteLogWrites.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace {

/// Writes gathered at most before they go out: SQLite's Unix file layer takes writes under
/// 128 KiB only (about 30 pages of the log).
constexpr int kMostGathered = 120 << 10;

/// A log file: the system's file, and the writes gathered for it. SQLite allocates it (no
/// constructor runs); the system's file lies right after it.
struct LogFile {
    // Must stay the first member: SQLite holds a pointer to it, and logOf casts that pointer back
    // to the whole LogFile.
    sqlite3_file base;
    // Points into the block SQLite allocated for this file, so it is closed in logClose but not
    // freed.
    sqlite3_file* real;
    // Null until the first write, then kMostGathered bytes owned by this file until logClose.
    char* gathered;
    // The file offset of the first gathered byte, meaningful only while size is above 0.
    sqlite3_int64 start;
    int size;
    /// A failed write-out the next call reports (the log's index barrier cannot).
    int failure;
};
// Rounded up to a multiple of 8 so the system's file object behind it is aligned: 40 stays 40, 44
// would become 48.
constexpr int kLogFileSize = (sizeof(LogFile) + 7) & ~7;

sqlite3_vfs* systemLayer(sqlite3_vfs* layer) {
    return static_cast<sqlite3_vfs*>(layer->pAppData);
}

LogFile& logOf(sqlite3_file* file) {
    return *reinterpret_cast<LogFile*>(file);
}

// Empties the buffer whether or not the write succeeds, so failed bytes are not tried again. The
// error is handed out once: returning it also clears it, and the caller must pass it on.
int writeOut(LogFile& log) {
    if (log.size > 0) {
        const int result = log.real->pMethods->xWrite(log.real, log.gathered, log.size, log.start);
        log.size = 0;
        if (result != SQLITE_OK && log.failure == SQLITE_OK) {
            log.failure = result;
        }
    }
    const int failure = log.failure;
    log.failure = SQLITE_OK;
    return failure;
}

// The system's file is closed and the buffer freed even when the last write-out fails; that
// earlier error then takes precedence over the result of closing.
int logClose(sqlite3_file* file) {
    LogFile& log = logOf(file);
    const int written = writeOut(log);
    const int closed = log.real->pMethods->xClose(log.real);
    sqlite3_free(log.gathered);
    return written != SQLITE_OK ? written : closed;
}

int logRead(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
    LogFile& log = logOf(file);
    // The range asked for may still be in the buffer, where the system's read would not find it.
    const int written = writeOut(log);
    return written != SQLITE_OK ? written : log.real->pMethods->xRead(log.real, into, amount, offset);
}

int logWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    LogFile& log = logOf(file);
    // A log starts with a 32-byte header and each frame with a 24-byte one. With start 32 and size
    // 24, a page written at 56 follows; with a 4,096-byte page the next frame must then come at
    // 4,152.
    const bool follows = log.size > 0 && offset == log.start + log.size;
    // A write elsewhere, such as a return to the start of the log, or one that would overflow the
    // buffer sends out what is gathered first, which keeps writes in the order SQLite made them.
    if (!follows || log.size + amount > kMostGathered) {
        const int written = writeOut(log);
        if (written != SQLITE_OK) {
            return written;
        }
    }
    if (!log.gathered) {
        // Only a connection that writes needs the room (readers open the log too).
        log.gathered = static_cast<char*>(sqlite3_malloc(kMostGathered));
    }
    // The buffer is empty whenever this is reached: an oversized write has just forced it out, and
    // without a buffer nothing was gathered. Writing directly thus overtakes nothing, and a failed
    // allocation costs only the gathering.
    if (amount > kMostGathered || !log.gathered) {
        return log.real->pMethods->xWrite(log.real, data, amount, offset);
    }
    if (log.size == 0) {
        log.start = offset;
    }
    std::memcpy(log.gathered + log.size, data, static_cast<size_t>(amount));
    log.size += amount;
    return SQLITE_OK;
}

int logTruncate(sqlite3_file* file, sqlite3_int64 size) {
    LogFile& log = logOf(file);
    // Bytes written out after the cut could make the file grow again.
    const int written = writeOut(log);
    return written != SQLITE_OK ? written : log.real->pMethods->xTruncate(log.real, size);
}

int logSync(sqlite3_file* file, int flags) {
    LogFile& log = logOf(file);
    // A sync covers only what the system has been given, so the gathered bytes go first; if they
    // fail, the sync is not attempted and the commit sees the error.
    const int written = writeOut(log);
    return written != SQLITE_OK ? written : log.real->pMethods->xSync(log.real, flags);
}

int logFileSize(sqlite3_file* file, sqlite3_int64* size) {
    LogFile& log = logOf(file);
    // Without this the size would leave out bytes SQLite believes are already in the file.
    const int written = writeOut(log);
    return written != SQLITE_OK ? written : log.real->pMethods->xFileSize(log.real, size);
}

// Locks touch neither contents nor size, so gathered writes stay where they are.
int logLock(sqlite3_file* file, int lock) {
    return logOf(file).real->pMethods->xLock(logOf(file).real, lock);
}
int logUnlock(sqlite3_file* file, int lock) {
    return logOf(file).real->pMethods->xUnlock(logOf(file).real, lock);
}
int logCheckReservedLock(sqlite3_file* file, int* reserved) {
    return logOf(file).real->pMethods->xCheckReservedLock(logOf(file).real, reserved);
}
int logFileControl(sqlite3_file* file, int operation, void* argument) {
    LogFile& log = logOf(file);
    const int written = writeOut(log);
    return written != SQLITE_OK ? written : log.real->pMethods->xFileControl(log.real, operation, argument);
}
int logSectorSize(sqlite3_file* file) {
    return logOf(file).real->pMethods->xSectorSize(logOf(file).real);
}
int logDeviceCharacteristics(sqlite3_file* file) {
    return logOf(file).real->pMethods->xDeviceCharacteristics(logOf(file).real);
}
int logShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    return logOf(file).real->pMethods->xShmMap(logOf(file).real, region, size, extend, mapped);
}
int logShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return logOf(file).real->pMethods->xShmLock(logOf(file).real, offset, count, flags);
}
void logShmBarrier(sqlite3_file* file) {
    // The index is about to show new frames to other connections: they must be in the file.
    LogFile& log = logOf(file);
    const int failure = writeOut(log);
    log.failure = failure;
    log.real->pMethods->xShmBarrier(log.real);
}
int logShmUnmap(sqlite3_file* file, int deleteFlag) {
    return logOf(file).real->pMethods->xShmUnmap(logOf(file).real, deleteFlag);
}

// The entries follow the member order of sqlite3_io_methods. Version 2 ends with the shared-memory
// methods, so SQLite does not call the two null entries that would map the file into memory, and
// reads come through logRead.
const sqlite3_io_methods kLogMethods = {2,
                                        logClose,
                                        logRead,
                                        logWrite,
                                        logTruncate,
                                        logSync,
                                        logFileSize,
                                        logLock,
                                        logUnlock,
                                        logCheckReservedLock,
                                        logFileControl,
                                        logSectorSize,
                                        logDeviceCharacteristics,
                                        logShmMap,
                                        logShmLock,
                                        logShmBarrier,
                                        logShmUnmap,
                                        nullptr,
                                        nullptr};

int layerOpen(sqlite3_vfs* layer, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* system = systemLayer(layer);
    if ((flags & SQLITE_OPEN_WAL) == 0) {
        return system->xOpen(system, name, file, flags, outFlags);
    }
    LogFile& log = logOf(file);
    log.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kLogFileSize);
    log.gathered = nullptr;
    log.start = 0;
    log.size = 0;
    log.failure = SQLITE_OK;
    // SQLite closes a file whose pMethods is set even when its open failed. Null until the
    // system's open succeeds keeps logClose from running on a half-opened log.
    file->pMethods = nullptr;
    const int opened = system->xOpen(system, name, log.real, flags, outFlags);
    if (opened != SQLITE_OK) {
        // The same rule applies to the inner file, which SQLite does not know about, so it is
        // closed here.
        if (log.real->pMethods) {
            log.real->pMethods->xClose(log.real);
        }
        return opened;
    }
    file->pMethods = &kLogMethods;
    return SQLITE_OK;
}

// From here on each call is forwarded with the system's own layer as its first argument, not this
// one: the system's functions may look up their own data through that pointer.
int layerDelete(sqlite3_vfs* layer, const char* name, int syncDirectory) {
    return systemLayer(layer)->xDelete(systemLayer(layer), name, syncDirectory);
}
int layerAccess(sqlite3_vfs* layer, const char* name, int flags, int* result) {
    return systemLayer(layer)->xAccess(systemLayer(layer), name, flags, result);
}
int layerFullPathname(sqlite3_vfs* layer, const char* name, int size, char* out) {
    return systemLayer(layer)->xFullPathname(systemLayer(layer), name, size, out);
}
void* layerDlOpen(sqlite3_vfs* layer, const char* name) {
    return systemLayer(layer)->xDlOpen(systemLayer(layer), name);
}
void layerDlError(sqlite3_vfs* layer, int size, char* message) {
    systemLayer(layer)->xDlError(systemLayer(layer), size, message);
}
void (*layerDlSym(sqlite3_vfs* layer, void* library, const char* symbol))(void) {
    return systemLayer(layer)->xDlSym(systemLayer(layer), library, symbol);
}
void layerDlClose(sqlite3_vfs* layer, void* library) {
    systemLayer(layer)->xDlClose(systemLayer(layer), library);
}
int layerRandomness(sqlite3_vfs* layer, int size, char* out) {
    return systemLayer(layer)->xRandomness(systemLayer(layer), size, out);
}
int layerSleep(sqlite3_vfs* layer, int microseconds) {
    return systemLayer(layer)->xSleep(systemLayer(layer), microseconds);
}
int layerCurrentTime(sqlite3_vfs* layer, double* now) {
    return systemLayer(layer)->xCurrentTime(systemLayer(layer), now);
}
int layerGetLastError(sqlite3_vfs* layer, int size, char* out) {
    return systemLayer(layer)->xGetLastError(systemLayer(layer), size, out);
}
int layerCurrentTimeInt64(sqlite3_vfs* layer, sqlite3_int64* now) {
    return systemLayer(layer)->xCurrentTimeInt64(systemLayer(layer), now);
}

const char* registerLayer() {
    // Static because SQLite keeps the pointer after registration; members not set below stay zero.
    static sqlite3_vfs layer;
    // Looking up a layer initialises SQLite, after which its page cache can no longer be replaced.
    // That is why connectTo calls useSqlitePageCache first.
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    // layerCurrentTimeInt64 forwards without a check, so a system layer lacking that function is
    // refused here.
    if (!system || system->iVersion < 2 || !system->xCurrentTimeInt64) {
        return nullptr;
    }
    layer.iVersion = 2;
    // Room for both objects, since SQLite allocates this much before it opens a file: with 40
    // bytes for LogFile and 120 for the system's, 160 in all, and real points at byte 40.
    layer.szOsFile = kLogFileSize + system->szOsFile;
    layer.mxPathname = system->mxPathname;
    layer.zName = "vialora-log-writes";
    layer.pAppData = system;
    layer.xOpen = layerOpen;
    layer.xDelete = layerDelete;
    layer.xAccess = layerAccess;
    layer.xFullPathname = layerFullPathname;
    layer.xDlOpen = layerDlOpen;
    layer.xDlError = layerDlError;
    layer.xDlSym = layerDlSym;
    layer.xDlClose = layerDlClose;
    layer.xRandomness = layerRandomness;
    layer.xSleep = layerSleep;
    layer.xCurrentTime = layerCurrentTime;
    layer.xGetLastError = layerGetLastError;
    layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
    // The 0 keeps the system's layer as the default, so only connections that ask for this name
    // use it. When null is returned, sqlite3_open_v2 takes the default layer and the database
    // works without gathering.
    return sqlite3_vfs_register(&layer, 0) == SQLITE_OK ? layer.zName : nullptr;
}

}  // namespace

const char* sqliteLogWritesLayer() {
    // The result is kept for the life of the process, a failure included: later calls do not try
    // again.
    static const char* const name = registerLayer();
    return name;
}
