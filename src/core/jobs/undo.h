#pragma once
// Undo records: what each job overwrote and renamed, kept per job in the
// settings folder, so that "Revert" can put back exactly those bytes and names.
//
// A record is written and synced before the file it describes is touched, and
// taken back when that change does not happen. A record left behind by a crash
// is harmless: a revert only restores a file that still holds exactly the bytes
// the change wrote, so a file the change never reached is left alone.
#include "io/bytes.h"
#include "io/writeobserver.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace k64 {

// A file as the file system knows it, whatever its name.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool valid() const { return inode != 0; }
    bool operator==(const FileIdentity &o) const { return device == o.device && inode == o.inode; }
    // Invalid when nothing exists at `path`.
    static FileIdentity of(const QString &path);
};
inline size_t qHash(const FileIdentity &id, size_t seed = 0) { return ::qHash(id.inode ^ (id.device << 1), uint(seed)); }

struct UndoRegion {
    int64_t pos = 0;
    QByteArray before; // what the file held here (as far as the old length went)
    QByteArray after;  // what the change left here (as far as the new length goes)
    // Instead of `after`, for long regions (a movie's new header): its length
    // and digest, which tell as surely whether the file still holds it.
    int64_t afterLength = -1;
    uint64_t afterDigest = 0;
    int64_t afterSize() const { return afterLength >= 0 ? afterLength : int64_t(after.size()); }
};

struct UndoEntry {
    // Move: the file went to another folder after its change (watch mode's
    // output folder). A revert follows it there and leaves it there: the move
    // delivered the clip, it did not change it.
    // Reverted: the mark a revert leaves for the file it undid.
    enum class Kind { Bytes, Rename, Move, Reverted };
    Kind kind = Kind::Bytes;
    FileIdentity id;
    QString path;     // Bytes: the file as it was named; Rename, Move: the new name
    QString from;     // Rename, Move: the old name; Reverted: the folder whose change of several files was reverted
    int64_t sizeBefore = 0;
    int64_t sizeAfter = 0;
    std::vector<UndoRegion> regions;
    int line = 0; // the record line it came in: the files of one change of several files share one
};

struct UndoJob {
    QString file;     // the record file
    QString title;
    QDateTime started;
    std::vector<UndoEntry> entries; // in the order they happened
};

// The bytes entry of a planned change: every region it touches, with the
// bytes there before (read from `before`, the file as it is now) and after (the
// steps laid over them in order), and the lengths before and after.
UndoEntry bytesEntryFor(const WriteList &change, ByteSource &before);

// Where a file stands against a bytes entry: as the change left it, as it was
// before, or neither; for the last, `why` says how it differs.
enum class UndoState { AsAfter, AsBefore, Other };
UndoState undoStateOf(const UndoEntry &e, ByteSource &file, QString *why = nullptr);

// One line of a record file; decoding is false for anything malformed (a line
// cut short by a crash, a hand edit), which is then ignored.
QByteArray encodeUndoLine(const std::vector<UndoEntry> &entries);
bool decodeUndoLine(const QByteArray &line, std::vector<UndoEntry> &out, int lineNo = 0);
QByteArray encodeUndoHeader(const QString &title, const QDateTime &started);
// A whole record file; malformed lines are skipped.
UndoJob parseUndoJob(const QByteArray &contents, const QString &file);

// The folder of record files, one file per job, named so that their order is
// the order of the jobs.
class UndoStore {
public:
    explicit UndoStore(QString folder);
    // The store in a settings folder.
    static QString folderIn(const QString &settingsFolder);
    const QString &folder() const { return m_folder; }

    // Every job, oldest first (reads every record: for tests and tools).
    std::vector<UndoJob> jobs() const;
    // A new, unused record file name for a job starting now; `marks` for a
    // revert's record, which holds only its marks.
    QString newJobFile(bool marks = false) const;

    // Drops every job beyond the newest `keep`, by the names of their record
    // files alone, and the revert marks older than every job kept (a revert
    // is no job of its own that pushes a change out). Records of files
    // deleted since are harmless (a revert finds nothing there) and go with
    // their job.
    void prune(int keep);

    // Whether the newest record of the file at `path` (by its identity or its
    // name), or of a file in the folder `folder`, is a change not reverted
    // yet. Cheap: only record files new since the last look are read.
    bool hasEntriesFor(const QString &path) const;
    bool hasEntriesInFolder(const QString &folder) const;

    // The newest job holding entries of the file `id` at `path` (matched by
    // identity or, for a card mounted again under another device, by its
    // name), and those entries in the order they happened; empty when there
    // is none. A revert's mark is returned like any entry.
    std::vector<UndoEntry> latestEntriesOf(const FileIdentity &id, const QString &path = QString(),
                                           QString *jobTitle = nullptr) const;
    // The entries of the newest job that changed a file of `folder`, from its
    // newest record line there (a change of several files records them in one
    // line); a revert's marks for that folder count as its newest line.
    std::vector<UndoEntry> latestGroupIn(const QString &folder) const;
    // The file that a rename or a move took away from `oldPath` most recently,
    // where it stands now, if it still exists there.
    QString renamedFrom(const QString &oldPath) const;

    // What the index knows of one record file.
    struct IndexedJob {
        QString name;
        int64_t size = -1;
        int64_t mtime = 0;
        QSet<QString> keys;     // "i:dev:ino", "p:path", "f:folder", "o:old name"
        QSet<QString> reverted; // the keys of the revert marks it holds
    };

private:
    void refreshIndex() const;
    // Record files holding `key`, newest first, parsed.
    std::vector<UndoJob> jobsWith(const QStringList &keys) const;
    QString m_folder;
    mutable std::vector<IndexedJob> m_index; // oldest first
    mutable QString m_signature;
};

// Writes the undo record of one job while it runs: every change the write
// layer announces and every rename, synced before it happens and taken back
// when it does not.
class UndoRecorder : public WriteObserver {
public:
    UndoRecorder(UndoStore &store, QString title);
    ~UndoRecorder() override;

    // Off for a revert: what it writes is not itself undone; it leaves marks
    // through markReverted() instead.
    void setRecordChanges(bool on) { m_recordChanges = on; }
    // After files were reverted: the marks that say nothing is left to
    // revert of them; with `folder`, of the change of several files there.
    void markReverted(const std::vector<std::pair<FileIdentity, QString>> &files, const QString &folder = QString());
    // Called with each file about to change (progress inside a clip).
    std::function<void(const QString &path)> onChange;

    int entries() const { return m_entries; }
    const QString &file() const { return m_file; }

    void aboutToChange(const std::vector<const WriteList *> &changes) override;
    void changeFinished(bool done) override;
    void aboutToRename(const QString &from, const QString &to) override;
    void renameFinished(bool done) override;
    // Before files move to another folder by one rename (a folder moved whole
    // moves all its files): recorded like a rename, finished by renameFinished().
    void aboutToMove(const std::vector<std::pair<QString, QString>> &moves);

private:
    void append(const std::vector<UndoEntry> &entries);
    void takeBack();

    UndoStore &m_store;
    QString m_title;
    QString m_file;
    QDateTime m_started;
    bool m_recordChanges = true;
    bool m_pending = false;
    int64_t m_pendingFrom = 0;
    int m_pendingEntries = 0;
    int m_entries = 0;
};

} // namespace k64
