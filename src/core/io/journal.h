#pragma once
// The rollback journals of the write layer as bytes on disk.
//
// A journal is found by its name alone, and a name can come to point at
// another file: the file is deleted and a new one gets its inode, or a card is
// copied again under the same names. So a journal also says which file it was
// written for (its birth time where the system keeps one, else its inode) and
// the lengths that file can have while the change runs; a file that differs in
// any of them is not the journal's to restore.
//
// Journals written before that identity existed carry none and are restored
// as they always were.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace k64 {

// The file a journal belongs to, as it was when the change began.
struct JournalOwner {
    bool hasBirth = false;
    int64_t birthSec = 0;
    uint32_t birthNsec = 0;
    uint64_t inode = 0;
    // The shortest and longest the file is at any step of the change or of its
    // restore; the original length lies between them.
    int64_t lowSize = 0;
    int64_t highSize = 0;
    // A digest of bytes no step of the change or its restore touches (see
    // untouchedWindows()): a different file copied over the same name keeps
    // the inode and birth time, but not these bytes.
    bool hasDigest = false;
    uint64_t digest = 0;

    bool operator==(const JournalOwner &) const = default;
};

struct Journal {
    int64_t origSize = 0;
    std::optional<JournalOwner> owner; // empty in journals of the older layout
    std::vector<std::pair<int64_t, QByteArray>> regions;
};

// One file of a change of several files, named relative to the journal's folder.
struct GroupMember {
    QString name;
    Journal journal;
};

// What a journal on disk turns out to be. A journal is sealed (checksum and end
// mark) only once complete, so an unsealed one means the writer died before
// touching any file; a sealed one that cannot be read is never acted upon, but
// it is not thrown away either.
enum class JournalState { Unsealed, Unreadable, Ok };

JournalState decodeJournal(const QByteArray &bytes, Journal &out);
JournalState decodeGroupJournal(const QByteArray &bytes, std::vector<GroupMember> &out);

// Pieces for writing a journal as a stream (the saved regions may be large and
// are read from the file piece by piece): the head, then for each region its
// head and its bytes, then the seal over the running checksum of all of them.
QByteArray journalHead(int64_t origSize, const JournalOwner &owner, uint64_t regionCount);
QByteArray groupJournalHead(uint64_t memberCount);
QByteArray groupMemberHead(const QString &name, int64_t origSize, const JournalOwner &owner, uint64_t regionCount);
QByteArray regionHead(int64_t pos, int64_t length);
uint64_t journalChecksumStart();
uint64_t journalChecksum(uint64_t sum, const QByteArray &bytes);
QByteArray journalSeal(uint64_t sum);

// The byte ranges whose digest identifies the file: the first and the last
// 64 KiB below `lowSize` (the shortest the file gets), without `touched` (the
// ranges the change overwrites, which are the ones its journal saves).
std::vector<std::pair<int64_t, int64_t>> untouchedWindows(int64_t lowSize,
                                                          const std::vector<std::pair<int64_t, int64_t>> &touched);

// Whole journals at once, in the layout their identity calls for (the older
// one without it).
QByteArray encodeJournal(const Journal &j);
QByteArray encodeGroupJournal(const std::vector<GroupMember> &members);

} // namespace k64
