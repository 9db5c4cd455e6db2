#pragma once
// The content hash that proves a copy: xxHash64 of a whole file, read in large
// blocks. Safe to call from any thread; it touches no shared state.
#include <QString>
#include <atomic>
#include <cstdint>

namespace k64 {

struct FileHash {
    bool ok = false;
    uint64_t hash = 0;
    int64_t size = 0;
    QString error; // why the file could not be read
};

// Hashes `path`. With `fromDisk`, what was written to the file is first made
// durable and the cached pages are dropped where the system allows it, so the
// hash is of what the disk holds rather than of what the writer left in memory.
// A set `cancel` stops the read early (the result is then not ok).
FileHash hashFile(const QString &path, bool fromDisk = false, const std::atomic<bool> *cancel = nullptr);

} // namespace k64
