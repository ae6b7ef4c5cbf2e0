#include "SqlitePageCache.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>

namespace {

/// SQLite's lock page: its first byte is at 1 GiB, so it is never a page of data.
constexpr unsigned kLockByte = 0x40000000u;

sqlite3_pcache_methods2 base{};

struct Cache {
    sqlite3_pcache* inner;
    unsigned parkingKey;      // the lock page's number
    unsigned highestKey = 0;  // no page held has a higher number, save those parked
    int parked = 0;           // pages held under the parking number
};

Cache& cacheOf(sqlite3_pcache* cache) {
    return *reinterpret_cast<Cache*>(cache);
}

void noteKey(Cache& cache, unsigned key) {
    if (key == cache.parkingKey) {
        ++cache.parked;
    } else {
        cache.highestKey = std::max(cache.highestKey, key);
    }
}

int init(void*) {
    return base.xInit(base.pArg);
}

void shutdown(void*) {
    base.xShutdown(base.pArg);
}

sqlite3_pcache* create(int pageBytes, int extraBytes, int purgeable) {
    sqlite3_pcache* const inner = base.xCreate(pageBytes, extraBytes, purgeable);
    Cache* const cache =
        inner ? new (std::nothrow) Cache{inner, kLockByte / static_cast<unsigned>(pageBytes) + 1} : nullptr;
    if (inner && !cache) {
        base.xDestroy(inner);
    }
    return reinterpret_cast<sqlite3_pcache*>(cache);
}

void cacheSize(sqlite3_pcache* cache, int pages) {
    base.xCachesize(cacheOf(cache).inner, pages);
}

int pageCount(sqlite3_pcache* cache) {
    return base.xPagecount(cacheOf(cache).inner);
}

sqlite3_pcache_page* fetch(sqlite3_pcache* cache, unsigned key, int create) {
    Cache& own = cacheOf(cache);
    sqlite3_pcache_page* const page = base.xFetch(own.inner, key, create);
    // A page fetched under the parking number is counted as parked until it is truncated away.
    if (page && (key > own.highestKey || key == own.parkingKey)) {
        noteKey(own, key);
    }
    return page;
}

void unpin(sqlite3_pcache* cache, sqlite3_pcache_page* page, int discard) {
    base.xUnpin(cacheOf(cache).inner, page, discard);
}

void rekey(sqlite3_pcache* cache, sqlite3_pcache_page* page, unsigned from, unsigned to) {
    Cache& own = cacheOf(cache);
    base.xRekey(own.inner, page, from, to);
    if (from == own.parkingKey && own.parked > 0) {
        --own.parked;
    }
    noteKey(own, to);
}

void truncate(sqlite3_pcache* cache, unsigned limit) {
    Cache& own = cacheOf(cache);
    if (own.parked == 0 && own.highestKey < limit) {
        return;  // no page held at or past the limit
    }
    base.xTruncate(own.inner, limit);
    if (limit <= own.parkingKey) {
        own.parked = 0;
    }
    own.highestKey = std::min(own.highestKey, limit == 0 ? 0 : limit - 1);
}

void destroy(sqlite3_pcache* cache) {
    base.xDestroy(cacheOf(cache).inner);
    delete &cacheOf(cache);
}

void shrink(sqlite3_pcache* cache) {
    base.xShrink(cacheOf(cache).inner);
}

bool install() {
    if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &base) != SQLITE_OK || base.iVersion < 1) {
        return false;
    }
    static const sqlite3_pcache_methods2 layer = {1,         nullptr,   init,  shutdown, create,
                                                  cacheSize, pageCount, fetch, unpin,    rekey,
                                                  truncate,  destroy,   shrink};
    return sqlite3_config(SQLITE_CONFIG_PCACHE2, &layer) == SQLITE_OK;
}

}  // namespace

bool useSqlitePageCache() {
    static const bool installed = install();
    return installed;
}
