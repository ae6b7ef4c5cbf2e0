#pragma once

/// The name of an SQLite file layer that hands a commit's log writes to the system in one write:
/// SQLite writes each page of a commit to the write-ahead log with two writes of its own (the
/// frame's header, then the page), one system call each. The layer gathers writes that follow
/// one another in the log and writes them out before the log is synced, read, measured, cut or
/// closed, and before the log's index makes new frames visible to other connections, so what is
/// on the disk at every sync is what SQLite wrote. Other files pass through untouched.
/// Registered on the first call (safe from any thread); null when it could not be.
const char* sqliteLogWritesLayer();
