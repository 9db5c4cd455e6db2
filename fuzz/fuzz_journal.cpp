// Rollback journals on arbitrary bytes: they lie beside camera originals on
// cards that may be damaged, and a restore writes what they say into the file
// they name. Reading must never crash; an accepted journal of the layout that
// names its file keeps its saved bytes inside the original length, which lies
// between the lengths it allows, and its members' names lead nowhere outside
// the folder; every accepted journal is written back byte for byte.
#include "io/journal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const k64::Journal &j)
{
    if (!j.owner)
        return;
    if (j.owner->lowSize < 0 || j.owner->lowSize > j.origSize || j.origSize > j.owner->highSize)
        std::abort();
    for (const auto &[pos, data] : j.regions)
        if (pos < 0 || pos + data.size() > j.origSize)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    k64::Journal j;
    if (k64::decodeJournal(bytes, j) == k64::JournalState::Ok) {
        check(j);
        if (k64::encodeJournal(j) != bytes)
            std::abort();
    }
    std::vector<k64::GroupMember> members;
    if (k64::decodeGroupJournal(bytes, members) == k64::JournalState::Ok) {
        for (const k64::GroupMember &m : members) {
            check(m.journal);
            if (m.name.isEmpty() || m.name == "." || m.name == ".." || m.name.contains('/') || m.name.contains(QChar(0)))
                std::abort();
        }
        if (k64::encodeGroupJournal(members) != bytes)
            std::abort();
    }
    return 0;
}
