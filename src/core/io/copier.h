#pragma once
// Copies a clip's files to several folders at once and proves every copy from
// the disk while it is being made.
//
// The source is read once, past the system's cache, and hashed as it is
// read; each block goes to every folder side by side. Where the system can
// flush a file in ranges (Linux), a copy is written through the cache with
// two ranges on their way to the disk at once; each range is waited for,
// dropped from the cache and only then read back from the disk and hashed
// by a reader per folder. Elsewhere copies are written past the cache where
// the file system allows it, and read back block by block the same way. A
// copy is written under a hidden temporary name and takes its real name only
// once all of it has been read back with the source's hash and size, and
// never by replacing a file that is there: a copy that fails or differs
// never stands under the clip's name, and its temporary file is removed.
// Times, permissions and, where allowed, the owner are kept, as a copy
// program's archive mode keeps them. The files of a frame sequence go many at
// a time (each frame's steps follow one another, so frames in flight are what
// keep the disks busy), their writers and readers on one set of threads for
// the whole clip. The files' names and sizes are made
// durable by the caller with one flush of the file system per clip, before
// the copies count as proven.
#include "common/reason.h"
#include "io/filehash.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace k64 {

// Stand-ins for faults that no test can make a real disk have. Only tests set
// them.
struct CopierTestHooks {
    // Called once a copy's data is all written, before its last block is read
    // back: a test may change what the disk holds there.
    std::function<void(const QString &temporaryPath, int64_t size)> afterData;
    // Bytes a second at which to copy a source file (0: as fast as it goes).
    std::function<int64_t(const QString &sourcePath)> pace;
    // Called in a copy's writer before each write to its temporary file: a
    // test may hold it there, as a drive that stops taking data holds the
    // write. It runs on a thread the copier may leave behind.
    std::function<void(const QString &temporaryPath, int64_t offset)> beforeWrite;
};
CopierTestHooks &copierTestHooks();

class ClipCopier {
public:
    struct Target {
        QString root; // files go to the same paths below it as below the source's root
        Reason error; // why this copy failed, naming the file; empty while it goes well
        QString failedFile; // the file whose copy differs, when that is why
        // The proven copies, by path below the root, with the identity of the
        // file read back.
        std::map<QString, FileHash> proven;
    };

    // Copies `files` (paths below `sourceRoot`) below every root of
    // `targetRoots`. A file already standing at its target is left alone: the
    // caller proves it.
    ClipCopier(const QString &sourceRoot, const QStringList &files, const QStringList &targetRoots);

    // Runs on a thread of its own; a set `cancel` stops it (temporary files
    // are removed). Afterwards `targets` and `source` tell what came of it.
    void run(const std::atomic<bool> *cancel);

    // Hashes each copy's read-back adds to xxHash64, for the hash lists.
    HashKinds extra;
    // A copy whose drive has not finished a write or a read back for this
    // long fails with that reason; its thread is left to wake on its own
    // and the other folders go on.
    static constexpr std::chrono::milliseconds kStallLimit{60000};
    std::chrono::milliseconds stallLimit = kStallLimit;

    std::vector<Target> targets;
    Reason sourceError;                 // the source could not be read: every copy failed
    std::map<QString, FileHash> source; // hashes of the source files read

    // Source bytes copied to every folder so far, for progress.
    std::atomic<int64_t> copied{0};

    // The hidden name a copy is written under until it is proven.
    static QString temporaryName(const QString &fileName);
    static bool isTemporaryName(const QString &fileName);

private:
    struct Buffers;
    struct FileState;
    struct Out;
    class Tasks;
    bool copyFile(const QString &rel, const std::atomic<bool> *cancel, Buffers &buffers, Tasks &tasks);

    QString m_source;
    QStringList m_files;
    int64_t m_chunk = 0;
    // Guards `targets`, `source` and `sourceError` while several files of a
    // sequence are copied at once.
    std::mutex m_mutex;
};

} // namespace k64
