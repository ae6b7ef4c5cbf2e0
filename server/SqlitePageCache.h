#pragma once

/// Puts a thin layer over SQLite's own page cache, once per process and before SQLite starts
/// (a no-op when it has started already): it spares every commit that rebalanced an index a
/// walk over the whole cache. When SQLite rebalances a B-tree it parks a page for a moment under
/// the number of the file's lock page (past a gigabyte); its cache then takes that number for its
/// highest page, and at the end of the transaction, asked to drop any page past the end of the
/// file, it looks at every page it holds. The layer knows the highest page it really holds and
/// passes that request on only when such a page may be there. True when the layer is in place.
bool useSqlitePageCache();
