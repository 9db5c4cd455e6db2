/*
 * Presents a file as it will be after a plan of writes, without touching the file. Each read takes
 * the base source's bytes and lays the write list's pending writes over them, and `applyTo`
 * replays the list's operations, in order, onto a transaction. One constructor keeps a list of its
 * own; the other shares the transaction's list and requires both to agree on the file's length.
 */
#include "plannedchange.h"

#include <algorithm>

namespace k64 {

PlannedChange::PlannedChange(ByteSource &base) : m_base(base), m_own(base.name(), base.size()), m_list(&m_own) {}

PlannedChange::PlannedChange(ByteSource &base, FileTransaction &tx) : m_base(base), m_list(&tx.writes())
{
    if (tx.writes().plannedSize() != base.size())
        throw Error(base.name(), Reason::translate("k64::WriteLayer", "internal: the plan and its transaction disagree on the file's length"));
}

QByteArray PlannedChange::read(int64_t pos, int64_t len)
{
    const int64_t size = m_list->plannedSize();
    if (pos < 0 || len < 0 || pos > size || len > size - pos)
        throw FormatError(name(), Reason::translate("k64::WriteLayer", "read of %1 bytes at %2 past the end (%3)").arg(len).arg(pos).arg(size));
    m_bytesRead += len;
    QByteArray out(int(len), '\0');
    // Bytes past the base's end stay zero unless a planned write covers them, as after a resize
    // that grows the file.
    const int64_t baseEnd = std::min(pos + len, m_base.size());
    if (pos < baseEnd) {
        const QByteArray b = m_base.read(pos, baseEnd - pos);
        std::copy(b.begin(), b.end(), out.begin());
    }
    m_list->overlay(pos, out);
    return out;
}

void PlannedChange::applyTo(FileTransaction &tx) const
{
    for (const WriteList::Op &op : m_list->ops()) {
        if (op.isSync)
            tx.sync();
        else if (op.isResize)
            tx.resize(op.pos);
        else
            tx.write(op.pos, op.data);
    }
}

} // namespace k64
