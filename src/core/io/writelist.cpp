/*
 * Builds the ordered steps of one file's change and answers questions about them without touching
 * the file. write() and resize() keep the planned length current as steps are added, sizeRange()
 * replays the steps to find the shortest and longest length, and overlay() replays them over bytes
 * read from the file. ByteSpans merges byte ranges so each byte is handled once.
 */
#include "writelist.h"

#include <algorithm>

namespace k64 {

void WriteList::write(int64_t pos, const QByteArray &data)
{
    // Writing at exactly the planned length is an append; one byte past it would leave a gap, so
    // with a planned length of 100, pos 101 throws.
    if (pos < 0 || pos > m_size)
        throw IoError(m_path, Reason::translate("k64::WriteLayer", "write at %1 would leave a gap after the end (%2)").arg(pos).arg(m_size));
    if (data.isEmpty())
        return;
    m_ops.push_back({pos, data, false});
    // The planned length only grows here: 10 bytes at 95 of a 100-byte plan make it 105, while 10
    // bytes at 0 leave it at 100.
    m_size = std::max(m_size, pos + int64_t(data.size()));
}

void WriteList::resize(int64_t length)
{
    if (length < 0)
        throw IoError(m_path, Reason::translate("k64::WriteLayer", "negative length"));
    m_ops.push_back({length, {}, true});
    m_size = length;
}

void WriteList::sync()
{
    // A barrier is added only after a real step, so a sync on an empty list or right after another
    // sync adds nothing.
    if (!m_ops.empty() && !m_ops.back().isSync)
        m_ops.push_back({0, {}, false, true});
}

std::pair<int64_t, int64_t> WriteList::sizeRange() const
{
    int64_t size = m_origSize, low = size, high = size;
    for (const Op &op : m_ops) {
        if (op.isSync)
            continue;
        // Original length 100, then 50 bytes at 80, then a resize to 90, gives sizes 130 and 90,
        // so the range is {90, 130}.
        size = op.isResize ? op.pos : std::max(size, op.pos + int64_t(op.data.size()));
        low = std::min(low, size);
        high = std::max(high, size);
    }
    return {low, high};
}

void WriteList::overlay(int64_t pos, QByteArray &out) const
{
    const int64_t end = pos + out.size();
    // A shorter length zeroes what a later extension brings back.
    for (const Op &op : m_ops) {
        if (op.isSync)
            continue;
        if (op.isResize) {
            // A cut inside the window zeroes from the cut to the window's end; later writes in the
            // list lay their bytes back over it.
            if (op.pos < end) {
                const int64_t from = std::max(op.pos, pos);
                std::fill(out.begin() + (from - pos), out.end(), '\0');
            }
            continue;
        }
        const int64_t a = std::max(op.pos, pos);
        const int64_t b = std::min(op.pos + int64_t(op.data.size()), end);
        // Only the overlap of the write and the window is copied.
        if (a < b)
            std::copy(op.data.begin() + (a - op.pos), op.data.begin() + (b - op.pos), out.begin() + (a - pos));
    }
}

void ByteSpans::add(int64_t start, int64_t end)
{
    // Empty or reversed ranges are ignored; two ranges with the same start keep the longer end.
    if (start < end)
        m_spans[start] = std::max(m_spans[start], end);
}

std::vector<std::pair<int64_t, int64_t>> ByteSpans::merged() const
{
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto &[a, b] : m_spans) {
        // The map is sorted by start, so one pass merges; touching ranges merge too, as [0,10) and
        // [10,20) become [0,20).
        if (!out.empty() && a <= out.back().second)
            out.back().second = std::max(out.back().second, b);
        else
            out.emplace_back(a, b);
    }
    return out;
}

} // namespace k64
