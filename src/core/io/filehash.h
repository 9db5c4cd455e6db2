#pragma once
// The content hash that proves a copy: xxHash64 of a whole file, read in large
// blocks, and on request further hashes of the same read for hash lists that
// others check with their own tools. Safe to call from any thread; it touches
// no shared state.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

namespace k64 {

// Hashes made beside xxHash64 from the same read.
struct HashKinds {
    bool md5 = false;
    bool sha1 = false;
    bool xxh128 = false; // XXH3, 128 bits
    bool xxh3 = false;   // XXH3, 64 bits
    bool sha512 = false; // what a C4 ID is made of
    bool any() const { return md5 || sha1 || xxh128 || xxh3 || sha512; }
};

struct FileHash {
    bool ok = false;
    uint64_t hash = 0;
    // Lowercase hex, empty where not asked for; `sha512` the raw digest.
    QByteArray md5, sha1, xxh128, xxh3, sha512;
    int64_t size = 0;
    QString error; // why the file could not be read
    // The file that was read, so that a later look can tell it is still the
    // same one (0 where the system does not say).
    uint64_t device = 0;
    uint64_t inode = 0;
};

// How a file is read back to prove what a disk holds.
enum class ReadFrom {
    Memory, // whatever the system has: for sources, whose pages a copy program shares
    Disk,   // what was written is flushed first, then read past the cache
    // Past the cache without a flush of its own, for callers that have
    // already flushed the whole file system the file is on.
    DiskFlushed,
};

// Hashes `path`. A set `cancel` stops the read early (the result is then not ok).
FileHash hashFile(const QString &path, ReadFrom from = ReadFrom::Memory, const std::atomic<bool> *cancel = nullptr,
                  HashKinds extra = {});

// xxHash64 (seed 0) as the 16 lowercase hex digits hash lists write.
QByteArray xxh64Hex(uint64_t hash);

// Makes everything written to the file system that holds `folder` durable,
// and says why not where that failed. One call instead of one per file when
// a copy program wrote many files.
bool flushFileSystem(const QString &folder, QString *error = nullptr);

// Reads one open file past the system's cache where it can (direct reads on
// Linux, uncached reads on macOS), else by flushing and dropping the cached
// pages of each range before reading it. Hashes as it reads, from the start
// on, in order.
class DiskHasher {
public:
    // Takes `fd` (open for reading; closed with the hasher). `buffer`, when
    // given, is used instead of one of its own: aligned to 4 KiB and holding
    // `bufferSize` bytes, a multiple of 4 KiB.
    explicit DiskHasher(int fd, char *buffer = nullptr, int64_t bufferSize = blockSize, HashKinds extra = {});
    static constexpr int64_t blockSize = int64_t(8) << 20;
    ~DiskHasher();
    DiskHasher(const DiskHasher &) = delete;
    DiskHasher &operator=(const DiskHasher &) = delete;

    // Reads and hashes on up to `upTo` bytes (or the end of the file, when it
    // comes first): only whole blocks unless `toEnd`, since a file still being
    // written has an unsettled last block. Ranges are written out to the disk
    // before they are read. False, with `error`, when the system refuses.
    bool advance(int64_t upTo, bool toEnd);
    int64_t done() const { return m_done; }
    // The file's size now (-1 when the system does not say).
    int64_t fileSize() const;
    // The hash so far and the identity of the file.
    FileHash result() const;
    QString error;

private:
    bool readRange(int64_t offset, int64_t length, int64_t &got);

    int m_fd = -1;
    int64_t m_block = blockSize;
    bool m_direct = false;
    int64_t m_done = 0;
    struct State;
    std::unique_ptr<State> m_state;
};

// Opens `path` for a DiskHasher; -1 with `error` set when it cannot.
int openForDiskRead(const QString &path, QString *error);

} // namespace k64
