#pragma once
// All-or-nothing changes of one file in place.
//
// A change is collected first (overwrites, appends, a new length) and applied by
// commit(). Before the first byte of the file is touched, a rollback journal
// beside it receives the original bytes of every region about to be overwritten
// and the original length, and is synced. Only then is the file written and
// synced, and the journal removed. If the process dies in between, the next
// recoverInterrupted() on that file puts it back exactly as it was; if a write
// fails while the process lives, commit() rolls back at once and throws.
//
// One writer per file: a transaction holds an exclusive lock on the file (on
// the file itself, so every path that reaches it, links included, meets the
// same lock) from the moment it is made until it ends, and the journal is
// named after the file's device and inode. A crashed writer's lock dies with
// it, so a journal is only ever rolled back while nobody holds the lock.
//
// An inode number outlives its file: once the file is deleted, a new one may
// get it. So the journal also records the file's birth time and the lengths
// the change can leave it at, and is applied only to a file that still has
// them (see io/journal.h).
#include "common/error.h"
#include "io/writelist.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace k64 {

// Where the write layer tells the user something, such as a file restored
// after an interrupted change.
using Notice = std::function<void(const QString &message)>;

class FileTransaction {
public:
    // The one way to open a file for a change: a change that a crashed writer
    // left is finished first (its message goes to `notice`), then the
    // transaction is set up on the file as it is then.
    static FileTransaction open(const QString &path, const Notice &notice);

    // Takes the file's lock, waiting briefly for another writer to finish;
    // IoError "being changed by another process" when it does not. IoError too
    // when a crashed change is still pending (open() finishes it instead).
    explicit FileTransaction(const QString &path);
    FileTransaction(FileTransaction &&other) noexcept;
    FileTransaction &operator=(FileTransaction &&) = delete;
    FileTransaction(const FileTransaction &) = delete;
    ~FileTransaction();

    // Overwrites or extends the file at `pos` (at most the planned length).
    void write(int64_t pos, const QByteArray &data);
    // Writes `data` at the planned end of the file.
    void append(const QByteArray &data);
    // Sets the planned length of the file; later writes may extend it again.
    void resize(int64_t length);
    // Makes every write before it durable before any write after it starts.
    void sync();

    int64_t originalSize() const { return m_writes.originalSize(); }
    int64_t plannedSize() const { return m_writes.plannedSize(); }
    bool empty() const { return m_writes.empty(); }
    const QString &path() const { return m_path; }
    // The writes the commit applies, in order; a PlannedChange made for this
    // transaction writes here directly.
    WriteList &writes() { return m_writes; }
    const WriteList &writes() const { return m_writes; }

    // Applies the change durably, or leaves the file as it was and throws IoError.
    void commit();

    // Test hook: called after every single write and sync step of a commit with
    // the step's name. A hook that throws simulates the process dying there:
    // commit() lets that exception through without rolling back.
    static std::function<void(const QString &step)> stepHook;

    // How long a writer or a reader waits for another process's change to end.
    static int lockWaitMs;

    // Where the journals of files with several names (hard links) are also
    // registered by the file's identity; empty for the user's data folder.
    static QString registryFolder;

private:
    struct Locked {};
    FileTransaction(const QString &path, Locked);
    void takeLock();

    QString m_path;
    WriteList m_writes;
    int m_lockFd = -1;
};

// Changes of several files of one folder applied as one (the frames of an
// image sequence and the sound files beside them): one journal beside them
// holds the original bytes of every file and is synced once before the first
// write; the files are synced together once after the last write. A failure
// puts every file back at once; after a crash, the next recoverInterrupted()
// of any file of the folder puts back all of them. The group holds every
// file's lock, and the journal's own lock while it runs, so only a dead
// writer's journal is ever rolled back.
class TransactionGroup {
public:
    explicit TransactionGroup(const QString &folder);

    // Takes the planned change of one file of the folder (IoError for a file
    // elsewhere). A file without writes is kept but never opened for writing.
    void add(FileTransaction tx);
    const std::vector<FileTransaction> &files() const { return m_files; }
    bool empty() const;

    // Applies every change durably, or leaves every file as it was and throws
    // IoError naming the file that failed. Steps go to FileTransaction::stepHook.
    void commit();

private:
    QString m_folder;
    std::vector<FileTransaction> m_files;
};

// The journal file that protects `path` while a change runs: in the file's own
// folder (links followed), named after its device and inode.
QString journalPathFor(const QString &path);

// Whether `fileName` is one of the journals this layer writes beside files,
// live or set aside: never media, so never copied with a clip's folder.
bool isJournalName(const QString &fileName);
// The journal of a change of several files of `folder`.
QString groupJournalPathFor(const QString &folder);

// The one way to open a file for reading: finishes a change that a crashed
// writer left (reporting it through `notice`), so a reader never sees a
// half-written file. A journal whose writer is still alive (it holds the
// file's lock) is never rolled back: the reader waits briefly for the change to
// end, else IoError "being changed by another process".
void settleFile(const QString &path, const Notice &notice);

// Finishes what an interrupted change left: with a complete journal beside
// `path` (its own, or that of a change of several files of its folder), the
// files are restored to their state before that change and a message saying
// so is returned; a journal that was never completed is discarded (the
// file was not touched yet). A journal written for a file that is no longer
// there (deleted, its inode or name taken by a new file), or one that cannot
// be read, is applied to nothing: it is renamed out of the way (".orphan") and
// the message names the file left as it is. Returns "" when nothing was
// pending. IoError when the restore itself fails (the journal is then kept
// for another try), or "being changed by another process" while a live writer
// holds the file.
QString recoverInterrupted(const QString &path);

} // namespace k64
