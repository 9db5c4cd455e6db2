/*
 * Keeps an ordered list of writes and resizes over an unchanged base source, together with the
 * size the file will have once they are done. read replays the list over the base bytes to show
 * that future file, and applyTo replays the same list, in the same order, into a FileTransaction.
 * Every step updates m_size, which bounds later writes and reads.
 */
#include "plannedchange.h"

#include <algorithm>

namespace k64 {

PlannedChange::PlannedChange(ByteSource &base) : m_base(base), m_size(base.size()) {}

void PlannedChange::write(int64_t pos, const QByteArray &data)
{
    // pos equal to m_size is an append; a pos beyond it would leave bytes that no step defines.
    // Size 100 and 10 bytes at 95 give a size of 105.
    if (pos < 0 || pos > m_size)
        throw Error(name(), QStringLiteral("internal: a write at %1 would leave a gap after the end (%2)").arg(pos).arg(m_size));
    if (data.isEmpty())
        return;
    m_ops.push_back({pos, data, false});
    m_size = std::max(m_size, pos + int64_t(data.size()));
}

void PlannedChange::resize(int64_t length)
{
    if (length < 0)
        throw Error(name(), QStringLiteral("internal: negative length"));
    // A resize is stored as a step whose pos holds the new length, so read and applyTo meet it in
    // order among the writes.
    m_ops.push_back({length, {}, true});
    m_size = length;
}

QByteArray PlannedChange::read(int64_t pos, int64_t len)
{
    if (pos < 0 || len < 0 || pos > m_size || len > m_size - pos)
        throw FormatError(name(), QStringLiteral("read of %1 bytes at %2 past the end (%3)").arg(len).arg(pos).arg(m_size));
    m_bytesRead += len;
    QByteArray out(int(len), '\0');
    const int64_t end = pos + len;
    // Bytes of the file as it is now, then every step over them in order: a
    // shorter length zeroes what a later extension brings back.
    const int64_t baseEnd = std::min(end, m_base.size());
    if (pos < baseEnd) {
        const QByteArray b = m_base.read(pos, baseEnd - pos);
        std::copy(b.begin(), b.end(), out.begin());
    }
    for (const Op &op : m_ops) {
        if (op.isResize) {
            if (op.pos < end) {
                const int64_t from = std::max(op.pos, pos);
                // Bytes of the base or of earlier writes past the cut become zero, while later
                // writes still land on top. Base of 100 bytes, resize(50), then append 10 bytes:
                // read(40, 20) gets base bytes 40..50 and the appended bytes at 50..60.
                std::fill(out.begin() + (from - pos), out.end(), '\0');
            }
            continue;
        }
        const int64_t a = std::max(op.pos, pos);
        const int64_t b = std::min(op.pos + int64_t(op.data.size()), end);
        if (a < b)
            std::copy(op.data.begin() + (a - op.pos), op.data.begin() + (b - op.pos), out.begin() + (a - pos));
    }
    return out;
}

void PlannedChange::applyTo(FileTransaction &tx) const
{
    for (const Op &op : m_ops) {
        if (op.isResize)
            tx.resize(op.pos);
        else
            tx.write(op.pos, op.data);
    }
}

} // namespace k64
