#pragma once

#include <cstdint>

/// Counts the writes committed to the save, on any thread. A host whose storage needs the save
/// copied after every change (the browser's) compares the count once a frame.
///
///     if (SaveCommits::count() != copied) { copied = SaveCommits::count(); copySave(); }
namespace SaveCommits {

/// A write (or a transaction of them) is complete in the save file.
void committed();

uint64_t count();

}  // namespace SaveCommits
