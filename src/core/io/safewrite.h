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
#include "common/error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace k64 {

class FileTransaction {
public:
    explicit FileTransaction(const QString &path);

    // Overwrites or extends the file at `pos` (at most the planned length).
    void write(int64_t pos, const QByteArray &data);
    // Writes `data` at the planned end of the file.
    void append(const QByteArray &data);
    // Sets the planned length of the file; later writes may extend it again.
    void resize(int64_t length);

    int64_t originalSize() const { return m_origSize; }
    int64_t plannedSize() const { return m_plannedSize; }
    bool empty() const { return m_ops.empty() && m_plannedSize == m_origSize; }
    const QString &path() const { return m_path; }

    // Applies the change durably, or leaves the file as it was and throws IoError.
    void commit();

    // Test hook: called after every single write and sync step of a commit with
    // the step's name. A hook that throws simulates the process dying there:
    // commit() lets that exception through without rolling back.
    static std::function<void(const QString &step)> stepHook;

private:
    struct Op {
        int64_t pos;
        QByteArray data;
        bool isResize = false;
        int64_t length = 0;
    };
    QString m_path;
    int64_t m_origSize = 0;
    int64_t m_plannedSize = 0;
    std::vector<Op> m_ops;
};

// The journal file that protects `path` while a change runs.
QString journalPathFor(const QString &path);

// Finishes what an interrupted change left: with a complete journal beside
// `path`, the file is restored to its state before that change and a message
// saying so is returned; a journal that was never completed is discarded (the
// file was not touched yet). Returns "" when nothing was pending. IoError when
// the restore itself fails (the journal is then kept for another try).
QString recoverInterrupted(const QString &path);

} // namespace k64
