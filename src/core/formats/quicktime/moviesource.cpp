/*
 * The constructor walks only top-level atom headers to find the first movie atom. The first read
 * lying wholly inside it loads the whole atom, and later reads inside it are served from memory. A
 * read outside it, or straddling its edge, goes to the file.
 */
#include "moviesource.h"

namespace k64 {

MovieHeaderSource::MovieHeaderSource(ByteSource &file, int64_t maxCached) : m_file(file)
{
    const int64_t end = file.size();
    int64_t pos = 0;
    // A damaged top level simply ends the walk: the readers report it as before.
    for (int n = 0; pos + 8 <= end && n < 100000; ++n) {
        const QByteArray head = file.read(pos, std::min<int64_t>(16, end - pos));
        int64_t size = getU32(head, 0, Endian::Big);
        // The 64-bit size is taken only when 16 bytes could be read.
        if (size == 1 && head.size() >= 16)
            size = int64_t(getU64(head, 8, Endian::Big));
        else if (size == 0)
            size = end - pos;
        if (size < 8 || size > end - pos)
            break;
        if (head.mid(4, 4) == "moov") {
            // A movie atom above maxCached leaves m_moovPos at -1, so nothing is cached.
            if (size <= maxCached) {
                m_moovPos = pos;
                m_moovSize = size;
            }
            break;
        }
        pos += size;
    }
}

QByteArray MovieHeaderSource::read(int64_t pos, int64_t len)
{
    if (m_moovPos >= 0 && pos >= m_moovPos && len >= 0 && pos + len <= m_moovPos + m_moovSize) {
        if (m_moov.isEmpty())
            m_moov = m_file.read(m_moovPos, m_moovSize);
        // The requested length is counted whether the bytes come from memory or the file.
        m_bytesRead += len;
        return m_moov.mid(int(pos - m_moovPos), int(len));
    }
    m_bytesRead += len;
    return m_file.read(pos, len);
}

} // namespace k64
