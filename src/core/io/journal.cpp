/*
 * Encodes and decodes rollback journals. Each journal is an 8-byte magic; for newer layouts, an
 * identity of the owning file; then a count of regions, each a position, a length and the saved
 * bytes, all integers big-endian. The whole body is sealed by an FNV-1a 64 checksum over
 * everything before the seal, followed by an end mark. Decoding checks the seal first, then walks
 * the body with a bounded `Cursor`, rejecting any field out of range and any bytes left over.
 * Writers either build whole journals with the encode functions or stream the head pieces while
 * folding every piece into `journalChecksum`, finishing with `journalSeal`.
 */
#include "journal.h"

#include "io/bytes.h"
#include "io/writelist.h"

#include <algorithm>

namespace k64 {

namespace {

// The older layouts (no identity) stay readable: a journal left by an earlier
// version on a card still puts its file back.
const QByteArray kMagicV1("K64JRNL1");
const QByteArray kMagicV2("K64JRNL2");
const QByteArray kGroupMagicV1("K64GRPJ1");
const QByteArray kGroupMagicV2("K64GRPJ2");
// With the digest of untouched bytes in the identity.
const QByteArray kMagicV3("K64JRNL3");
const QByteArray kGroupMagicV3("K64GRPJ3");
const QByteArray kTrailer("K64JEND1");
// The FNV-1a 64-bit offset basis. Every checksum, streamed or whole, starts from it.
const uint64_t kFnvBasis = 14695981039346656037ULL;
// The seal is the 8-byte checksum followed by the 8-byte `kTrailer`.
const int kSealSize = 8 + 8; // checksum, end mark

QByteArray be64(uint64_t v) { return encodeU64(v, Endian::Big); }

// Reads forward through the body of a sealed journal; every read says whether
// the bytes were there.
class Cursor {
public:
    // Keeps a reference, so the bytes must outlive the cursor. `m_end` is the body's end, so the
    // seal is never read as data.
    Cursor(const QByteArray &b, int64_t end) : m_b(b), m_end(end) {}
    bool u64(uint64_t &v)
    {
        if (m_end - m_pos < 8)
            return false;
        v = getU64(m_b, m_pos, Endian::Big);
        m_pos += 8;
        return true;
    }
    bool i64(int64_t &v)
    {
        uint64_t u = 0;
        if (!u64(u))
            return false;
        v = int64_t(u);
        return true;
    }
    bool bytes(uint64_t len, QByteArray &out)
    {
        // The remaining length is compared unsigned, so a huge length from damaged bytes is
        // refused instead of overflowing the position.
        if (len > uint64_t(m_end - m_pos))
            return false;
        out = m_b.mid(int(m_pos), int(len));
        m_pos += int64_t(len);
        return true;
    }
    bool atEnd() const { return m_pos == m_end; }
    // Unchecked. It is only used to step over the magic, which `sealed` guarantees by requiring at
    // least 24 bytes.
    void skip(int64_t n) { m_pos += n; }

private:
    const QByteArray &m_b;
    int64_t m_pos = 0;
    int64_t m_end;
};

// The body ends where the seal begins; false when there is no valid seal.
bool sealed(const QByteArray &b, int64_t &bodyEnd)
{
    // 24 bytes is the least a journal can be: the magic and the seal. The checksum covers the
    // magic too.
    if (b.size() < 8 + kSealSize || !b.endsWith(kTrailer))
        return false;
    bodyEnd = b.size() - kSealSize;
    return journalChecksum(kFnvBasis, b.left(int(bodyEnd))) == getU64(b, bodyEnd, Endian::Big);
}

QByteArray identityBytes(int64_t origSize, const JournalOwner &id)
{
    // Seven 8-byte fields (56 bytes), or eight (64 bytes) with the digest. The order must match
    // `readIdentity`.
    QByteArray b = be64(uint64_t(origSize)) + be64(uint64_t(id.lowSize)) + be64(uint64_t(id.highSize)) + be64(id.inode) +
                   be64(id.hasBirth ? 1 : 0) + be64(uint64_t(id.birthSec)) + be64(id.birthNsec);
    if (id.hasDigest)
        b += be64(id.digest);
    return b;
}

// The writer only ever records lengths around the original one and a birth
// time the system gave; anything else is damage.
bool readIdentity(Cursor &c, int64_t &origSize, JournalOwner &id, bool withDigest)
{
    uint64_t flags = 0, nsec = 0;
    if (!c.i64(origSize) || !c.i64(id.lowSize) || !c.i64(id.highSize) || !c.u64(id.inode) || !c.u64(flags) ||
        !c.i64(id.birthSec) || !c.u64(nsec))
        return false;
    if (withDigest && !c.u64(id.digest))
        return false;
    id.hasDigest = withDigest;
    // Requires lowSize ≤ origSize ≤ highSize, for example 0 ≤ 100 ≤ 120. The birth flag must be 0
    // or 1 and the nanoseconds below one second.
    if (id.lowSize < 0 || id.lowSize > origSize || origSize > id.highSize || flags > 1 || nsec >= 1000000000)
        return false;
    id.hasBirth = flags == 1;
    id.birthNsec = uint32_t(nsec);
    // Without a birth time, both birth fields must be zero.
    return id.hasBirth || (id.birthSec == 0 && id.birthNsec == 0);
}

bool readRegions(Cursor &c, Journal &j)
{
    uint64_t count = 0;
    if (!c.u64(count))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        int64_t pos = 0, len = 0;
        QByteArray data;
        // Negative positions and lengths are refused before any bytes are taken. The bound below
        // is written as pos > origSize − len so that pos + len cannot overflow. For example,
        // origSize 100 and len 30 refuse any pos above 70.
        if (!c.i64(pos) || !c.i64(len) || pos < 0 || len < 0 || !c.bytes(uint64_t(len), data))
            return false;
        // Only bytes inside the original length are ever saved; a region past
        // it would make a restore write where the file never had data.
        if (j.owner && pos > j.origSize - len)
            return false;
        j.regions.emplace_back(pos, std::move(data));
    }
    return true;
}

// A member's name must lead to a file of the journal's own folder and nowhere else.
bool plainName(const QByteArray &raw, QString &name)
{
    name = QString::fromUtf8(raw);
    // Converting back to UTF-8 must give the same bytes, so invalid UTF-8 is refused along with
    // empty, dot, path and NUL names.
    return !raw.isEmpty() && raw != "." && raw != ".." && !raw.contains('/') && !raw.contains('\0') && name.toUtf8() == raw;
}

QByteArray regionsBytes(const Journal &j)
{
    // The same order `readRegions` expects: the count, then each region's head and its bytes.
    QByteArray out = be64(j.regions.size());
    for (const auto &[pos, data] : j.regions)
        out += regionHead(pos, data.size()) + data;
    return out;
}

QByteArray sealedBody(const QByteArray &body) { return body + journalSeal(journalChecksum(kFnvBasis, body)); }

} // namespace

// `out` is changed only on Ok. Older-layout journals have no owner, so the bound that keeps
// regions within the original length is not applied to them.
JournalState decodeJournal(const QByteArray &bytes, Journal &out)
{
    int64_t bodyEnd = 0;
    if (!sealed(bytes, bodyEnd))
        return JournalState::Unsealed;
    const QByteArray magic = bytes.left(8);
    Journal j;
    Cursor c(bytes, bodyEnd);
    c.skip(8);
    if (magic == kMagicV2 || magic == kMagicV3) {
        JournalOwner id;
        if (!readIdentity(c, j.origSize, id, magic == kMagicV3))
            return JournalState::Unreadable;
        j.owner = id;
    } else if (magic != kMagicV1 || !c.i64(j.origSize)) {
        return JournalState::Unreadable;
    }
    if (!readRegions(c, j) || !c.atEnd())
        return JournalState::Unreadable;
    out = std::move(j);
    return JournalState::Ok;
}

// Only the older layout may list zero members. The whole vector is replaced only on Ok.
JournalState decodeGroupJournal(const QByteArray &bytes, std::vector<GroupMember> &out)
{
    int64_t bodyEnd = 0;
    if (!sealed(bytes, bodyEnd))
        return JournalState::Unsealed;
    const QByteArray magic = bytes.left(8);
    const bool withDigest = magic == kGroupMagicV3;
    const bool withIdentity = magic == kGroupMagicV2 || withDigest;
    if (!withIdentity && magic != kGroupMagicV1)
        return JournalState::Unreadable;
    Cursor c(bytes, bodyEnd);
    c.skip(8);
    uint64_t count = 0;
    // A change of no file never writes a journal.
    if (!c.u64(count) || (withIdentity && count == 0))
        return JournalState::Unreadable;
    std::vector<GroupMember> members;
    for (uint64_t i = 0; i < count; ++i) {
        GroupMember m;
        uint64_t nameLen = 0;
        QByteArray raw;
        if (!c.u64(nameLen) || !c.bytes(nameLen, raw) || !plainName(raw, m.name))
            return JournalState::Unreadable;
        if (withIdentity) {
            JournalOwner id;
            if (!readIdentity(c, m.journal.origSize, id, withDigest))
                return JournalState::Unreadable;
            m.journal.owner = id;
        } else if (!c.i64(m.journal.origSize)) {
            return JournalState::Unreadable;
        }
        if (!readRegions(c, m.journal))
            return JournalState::Unreadable;
        members.push_back(std::move(m));
    }
    if (!c.atEnd())
        return JournalState::Unreadable;
    out = std::move(members);
    return JournalState::Ok;
}

// The first piece of a streamed journal. `regionCount` must equal the regions that follow, or
// decoding fails on leftover or missing bytes. The checksum must start at `journalChecksumStart()`
// and cover this piece too.
QByteArray journalHead(int64_t origSize, const JournalOwner &owner, uint64_t regionCount)
{
    return (owner.hasDigest ? kMagicV3 : kMagicV2) + identityBytes(origSize, owner) + be64(regionCount);
}

// Every member of a group journal written now carries its digest.
QByteArray groupJournalHead(uint64_t memberCount) { return kGroupMagicV3 + be64(memberCount); }

// The identity is always written here, and `groupJournalHead` announces the digest layout, so
// `owner.hasDigest` must be true for the member to read back.
QByteArray groupMemberHead(const QString &name, int64_t origSize, const JournalOwner &owner, uint64_t regionCount)
{
    const QByteArray raw = name.toUtf8();
    return be64(uint64_t(raw.size())) + raw + identityBytes(origSize, owner) + be64(regionCount);
}

QByteArray regionHead(int64_t pos, int64_t length) { return be64(uint64_t(pos)) + be64(uint64_t(length)); }

uint64_t journalChecksumStart() { return kFnvBasis; }

// A running sum: checksumming `a` and then `b` from its result equals checksumming `a + b`. That
// is what lets a journal be sealed after being written piece by piece.
uint64_t journalChecksum(uint64_t sum, const QByteArray &bytes)
{
    for (char c : bytes) {
        sum ^= static_cast<uint8_t>(c);
        sum *= 1099511628211ULL;
    }
    return sum;
}

QByteArray journalSeal(uint64_t sum) { return be64(sum) + kTrailer; }

// For example, with lowSize 1 MiB and touched [10 KiB, 20 KiB), the windows [0, 64 KiB) and [960
// KiB, 1 MiB) give [0, 10 KiB), [20 KiB, 64 KiB) and [960 KiB, 1 MiB). A lowSize of zero or less
// gives nothing.
std::vector<std::pair<int64_t, int64_t>> untouchedWindows(int64_t lowSize,
                                                          const std::vector<std::pair<int64_t, int64_t>> &touched)
{
    const int64_t w = 64 * 1024;
    ByteSpans windows;
    if (lowSize <= 0)
        return {};
    windows.add(0, std::min(w, lowSize));
    windows.add(std::max<int64_t>(0, lowSize - w), lowSize);
    std::vector<std::pair<int64_t, int64_t>> out;
    for (auto [a, b] : windows.merged()) {
        // Cut every touched range out of [a, b).
        std::vector<std::pair<int64_t, int64_t>> sorted = touched;
        // Sorted by start so that `at` only moves forward. Overlapping touched ranges are absorbed
        // by the max.
        std::sort(sorted.begin(), sorted.end());
        int64_t at = a;
        for (const auto &[ta, tb] : sorted) {
            if (tb <= at || ta >= b)
                continue;
            if (ta > at)
                out.emplace_back(at, ta);
            at = std::max(at, tb);
        }
        if (at < b)
            out.emplace_back(at, b);
    }
    return out;
}

// The layout follows the owner: V1 without one, V3 when it carries a digest, else V2.
QByteArray encodeJournal(const Journal &j)
{
    const QByteArray head = j.owner ? (j.owner->hasDigest ? kMagicV3 : kMagicV2) + identityBytes(j.origSize, *j.owner)
                                    : kMagicV1 + be64(uint64_t(j.origSize));
    return sealedBody(head + regionsBytes(j));
}

QByteArray encodeGroupJournal(const std::vector<GroupMember> &members)
{
    // One layout for the whole journal: the newer one as soon as any member
    // carries an identity.
    bool withIdentity = false, withDigest = false;
    for (const GroupMember &m : members) {
        withIdentity = withIdentity || m.journal.owner.has_value();
        withDigest = withDigest || (m.journal.owner && m.journal.owner->hasDigest);
    }
    QByteArray body = (withDigest ? kGroupMagicV3 : withIdentity ? kGroupMagicV2 : kGroupMagicV1) + be64(members.size());
    for (const GroupMember &m : members) {
        const QByteArray raw = m.name.toUtf8();
        body += be64(uint64_t(raw.size())) + raw;
        if (withIdentity) {
            // A member without an owner gets a default one, and each member's digest flag is
            // forced to match the layout chosen for the whole journal.
            JournalOwner id = m.journal.owner.value_or(JournalOwner{});
            id.hasDigest = withDigest;
            body += identityBytes(m.journal.origSize, id);
        }
        else
            body += be64(uint64_t(m.journal.origSize));
        body += regionsBytes(m.journal);
    }
    return sealedBody(body);
}

} // namespace k64
