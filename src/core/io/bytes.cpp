/*
 * Implements the bounds-checked byte access. FileSource reads ranges of an open file on demand,
 * BufferSource slices an array in memory, and ByteReader decodes integers from either through
 * bytes(), which checks the range before reading. Both sources add each read's length to
 * m_bytesRead. The free functions decode and encode integers in a QByteArray with the same range
 * test, raising FormatError with an empty file name.
 */
#include "bytes.h"

namespace k64 {

FileSource::FileSource(const QString &path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw IoError(path, Reason::translate("k64::WriteLayer", "cannot open for reading: ") + m_file.errorString());
    // The size is taken once, at open; later reads are checked against it, not against the file's
    // current length.
    m_size = m_file.size();
}

QByteArray FileSource::read(int64_t pos, int64_t len)
{
    // len is compared with m_size - pos rather than pos + len with m_size, so a huge len cannot
    // overflow the sum.
    if (pos < 0 || len < 0 || pos > m_size || len > m_size - pos)
        throw FormatError(m_path, Reason::translate("k64::WriteLayer", "read of %1 bytes at %2 is past the end of the file (%3 bytes)")
                                      .arg(len).arg(pos).arg(m_size));
    // More than 1 GiB in one call is refused even when the range lies inside the file.
    if (len > (int64_t(1) << 30))
        throw FormatError(m_path, Reason::translate("k64::WriteLayer", "refusing to read %1 bytes at once").arg(len));
    if (!m_file.seek(pos))
        throw IoError(m_path, Reason::translate("k64::WriteLayer", "cannot seek to %1").arg(pos));
    QByteArray out = m_file.read(len);
    // A file that shrank after it was opened shows here, as IoError.
    if (out.size() != len)
        throw IoError(m_path, Reason::translate("k64::WriteLayer", "short read at %1: ").arg(pos) + m_file.errorString());
    m_bytesRead += len;
    return out;
}

QByteArray BufferSource::read(int64_t pos, int64_t len)
{
    if (pos < 0 || len < 0 || pos > m_data.size() || len > m_data.size() - pos)
        throw FormatError(m_name, Reason::translate("k64::WriteLayer", "read of %1 bytes at %2 is past the end (%3 bytes)")
                                      .arg(len).arg(pos).arg(m_data.size()));
    m_bytesRead += len;
    return m_data.mid(int(pos), int(len));
}

void ByteReader::require(int64_t pos, int64_t len, const char *what) const
{
    if (!has(pos, len))
        fail(Reason::translate("k64::WriteLayer", "%1 of %2 bytes at offset %3 lies past the end of the file (%4 bytes)")
                 .arg(QLatin1String(what)).arg(len).arg(pos).arg(size()));
}

// Big-endian takes the bytes first to last, little-endian last to first, shifting each in: 01 02
// read little-endian give 0x0201, 513.
static uint64_t decode(const char *p, int n, Endian e)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        const int idx = e == Endian::Big ? i : n - 1 - i;
        v = (v << 8) | static_cast<uint8_t>(p[idx]);
    }
    return v;
}

// Places the low byte first, at the end for big-endian and at the start for little-endian: 513 as
// 2 little-endian bytes gives 01 02.
static QByteArray encode(uint64_t v, int n, Endian e)
{
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i) {
        const int idx = e == Endian::Big ? n - 1 - i : i;
        out[idx] = static_cast<char>(v & 0xff);
        v >>= 8;
    }
    return out;
}

// Each typed read goes through bytes(), so its range is checked before any decoding.
uint8_t ByteReader::u8(int64_t pos) { return static_cast<uint8_t>(bytes(pos, 1)[0]); }
uint16_t ByteReader::u16(int64_t pos, Endian e) { return uint16_t(decode(bytes(pos, 2).constData(), 2, e)); }
uint32_t ByteReader::u32(int64_t pos, Endian e) { return uint32_t(decode(bytes(pos, 4).constData(), 4, e)); }
uint64_t ByteReader::u64(int64_t pos, Endian e) { return decode(bytes(pos, 8).constData(), 8, e); }

static void check(const QByteArray &b, int64_t pos, int64_t n)
{
    if (pos < 0 || pos > b.size() || n > b.size() - pos)
        throw FormatError(QString(), Reason::translate("k64::WriteLayer", "field of %1 bytes at %2 lies outside a block of %3 bytes")
                                         .arg(n).arg(pos).arg(b.size()));
}

uint16_t getU16(const QByteArray &b, int64_t pos, Endian e) { check(b, pos, 2); return uint16_t(decode(b.constData() + pos, 2, e)); }
uint32_t getU32(const QByteArray &b, int64_t pos, Endian e) { check(b, pos, 4); return uint32_t(decode(b.constData() + pos, 4, e)); }
uint64_t getU64(const QByteArray &b, int64_t pos, Endian e) { check(b, pos, 8); return decode(b.constData() + pos, 8, e); }
QByteArray encodeU16(uint16_t v, Endian e) { return encode(v, 2, e); }
QByteArray encodeU32(uint32_t v, Endian e) { return encode(v, 4, e); }
QByteArray encodeU64(uint64_t v, Endian e) { return encode(v, 8, e); }

void putBytes(QByteArray &b, int64_t pos, const QByteArray &data)
{
    check(b, pos, data.size());
    // The range test runs first, so nothing past the end of b is written.
    std::copy(data.begin(), data.end(), b.begin() + pos);
}

} // namespace k64
