/*
 * Reads the 8-byte TIFF header, then visits directories from a work list until it is empty: the
 * chain's next directory is put at the front and the EXIF directory at the back, so the whole
 * chain is read before the EXIF directory. Each entry of a known type becomes a TiffTag, appended
 * in visit order with its absolute entry and value offsets. Its values are decoded only when
 * wanted and no larger than kDecodeLimit. find and findExif scan that list for the first match.
 */
#include "tiffreader.h"

#include <QSet>
#include <cstring>
#include <numeric>

namespace k64 {

namespace {

// Decoded in every chain directory even when decodeOnly leaves it out, since its value is the
// offset of the EXIF directory.
constexpr uint16_t kExifIfdPointer = 0x8769;

// One directory still to visit: its absolute offset, the chain index its tags will carry, and
// whether it is the EXIF directory.
struct DirectoryRef {
    int64_t offset;
    int index;
    bool exif;
};

} // namespace

// A return of 0 makes read skip the entry altogether, so an unknown type never reaches
// decodeValues.
int tiffTypeSize(uint16_t type)
{
    switch (type) {
    case tifftype::Byte:
    case tifftype::Ascii:
    case tifftype::SByte:
    case tifftype::Undefined:
        return 1;
    case tifftype::Short:
    case tifftype::SShort:
        return 2;
    case tifftype::Long:
    case tifftype::SLong:
    case tifftype::Float:
    case tifftype::Ifd:
        return 4;
    case tifftype::Rational:
    case tifftype::SRational:
    case tifftype::Double:
        return 8;
    default:
        return 0;
    }
}

// The sign moves to the numerator before reducing, e.g. 48000/-2002 becomes -48000/2002, then gcd
// 2 gives "-24000/1001"; 50/2 gives "25".
QString TiffRational::text() const
{
    if (denominator == 0)
        return QString::number(numerator) + QStringLiteral("/0");
    int64_t n = numerator, d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const int64_t g = std::gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    return d == 1 ? QString::number(n) : QString::number(n) + QLatin1Char('/') + QString::number(d);
}

QString TiffTag::text() const
{
    const int end = raw.indexOf('\0');
    return QString::fromUtf8(end < 0 ? raw : raw.left(end));
}

// Relies on tag.raw holding count times the type size bytes, which read guarantees by copying
// exactly valueSize bytes. ASCII and other types leave all three vectors empty but still mark the
// tag decoded.
static void decodeValues(TiffTag &tag, Endian order)
{
    const QByteArray &b = tag.raw;
    const int64_t n = tag.count;
    switch (tag.type) {
    case tifftype::Byte:
    case tifftype::Undefined:
        for (int64_t i = 0; i < n; ++i)
            tag.integers << uint8_t(b[int(i)]);
        break;
    case tifftype::SByte:
        for (int64_t i = 0; i < n; ++i)
            tag.integers << int8_t(b[int(i)]);
        break;
    case tifftype::Short:
        for (int64_t i = 0; i < n; ++i)
            tag.integers << getU16(b, i * 2, order);
        break;
    case tifftype::SShort:
        for (int64_t i = 0; i < n; ++i)
            tag.integers << int16_t(getU16(b, i * 2, order));
        break;
    case tifftype::Long:
    case tifftype::Ifd:
        for (int64_t i = 0; i < n; ++i)
            tag.integers << getU32(b, i * 4, order);
        break;
    case tifftype::SLong:
        for (int64_t i = 0; i < n; ++i)
            tag.integers << int32_t(getU32(b, i * 4, order));
        break;
    // Unsigned 32-bit parts are stored in int64_t fields, so values above 2^31 keep their
    // magnitude.
    case tifftype::Rational:
        for (int64_t i = 0; i < n; ++i)
            tag.rationals << TiffRational{getU32(b, i * 8, order), getU32(b, i * 8 + 4, order)};
        break;
    case tifftype::SRational:
        for (int64_t i = 0; i < n; ++i)
            tag.rationals << TiffRational{int32_t(getU32(b, i * 8, order)), int32_t(getU32(b, i * 8 + 4, order))};
        break;
    case tifftype::Float:
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t bits = getU32(b, i * 4, order);
            float f;
            std::memcpy(&f, &bits, 4);
            tag.reals << double(f);
        }
        break;
    case tifftype::Double:
        for (int64_t i = 0; i < n; ++i) {
            const uint64_t bits = getU64(b, i * 8, order);
            double d;
            std::memcpy(&d, &bits, 8);
            tag.reals << d;
        }
        break;
    default:
        break; // ASCII keeps its raw bytes
    }
    tag.decoded = true;
}

TiffFile TiffFile::read(ByteSource &src, const QVector<uint16_t> &decodeOnly)
{
    ByteReader r(src);
    TiffFile out;
    if (!r.has(0, 8))
        r.fail(Reason::translate("k64::Images", "too short for a TIFF header"));
    const QByteArray head = r.bytes(0, 4);
    if (head.startsWith("II"))
        out.byteOrder = Endian::Little;
    else if (head.startsWith("MM"))
        out.byteOrder = Endian::Big;
    else
        r.fail(Reason::translate("k64::Images", "not a TIFF file (no II or MM byte-order mark)"));
    const Endian e = out.byteOrder;
    const uint16_t magic = getU16(head, 2, e);
    if (magic == 43)
        r.fail(Reason::translate("k64::Images", "BigTIFF files are not supported"));
    if (magic != 42)
        r.fail(Reason::translate("k64::Images", "not a TIFF file (version %1 instead of 42)").arg(magic));

    // The first directory's offset sits at byte 4; an offset of 0 there yields a file with no
    // tags.
    QVector<DirectoryRef> pending{{r.u32(4, e), 0, false}};
    QSet<int64_t> seen;
    bool exifQueued = false;
    int chainIndex = 0;
    while (!pending.isEmpty()) {
        const DirectoryRef dir = pending.takeFirst();
        if (dir.offset == 0)
            continue;
        // A repeated offset would make the chain loop forever, so it is refused rather than
        // skipped.
        if (seen.contains(dir.offset))
            r.fail(Reason::translate("k64::Images", "the directory at offset %1 is reached twice").arg(dir.offset));
        if (seen.size() >= kMaxDirectories)
            r.fail(Reason::translate("k64::Images", "more than %1 directories").arg(kMaxDirectories));
        seen.insert(dir.offset);

        r.require(dir.offset, 2, "directory");
        const int entries = r.u16(dir.offset, e);
        // The EXIF directory's trailing next-directory offset is never followed, so its 4 bytes
        // are not required; e.g. 10 entries need 124 bytes in the chain and 120 in EXIF.
        const int64_t tableSize = int64_t(entries) * 12 + (dir.exif ? 0 : 4);
        r.require(dir.offset + 2, tableSize, "directory");
        const QByteArray table = r.bytes(dir.offset + 2, tableSize);
        for (int i = 0; i < entries; ++i) {
            TiffTag tag;
            tag.number = getU16(table, i * 12, e);
            tag.type = getU16(table, i * 12 + 2, e);
            tag.count = getU32(table, i * 12 + 4, e);
            tag.exif = dir.exif;
            tag.directory = dir.index;
            tag.entryOffset = dir.offset + 2 + int64_t(i) * 12;
            const int size = tiffTypeSize(tag.type);
            if (size == 0)
                continue; // types from later TIFF versions are skipped, as readers must
            // A 32-bit count times at most 8 cannot overflow int64_t.
            tag.valueSize = int64_t(tag.count) * size;
            tag.valueOffset = tag.inEntry() ? tag.entryOffset + 8 : int64_t(getU32(table, i * 12 + 8, e));
            if (!r.has(tag.valueOffset, tag.valueSize))
                r.fail(Reason::translate("k64::Images", "the value of tag 0x%1 (%2 bytes at offset %3) lies past the end of the file")
                           .arg(tag.number, 4, 16, QLatin1Char('0'))
                           .arg(tag.valueSize)
                           .arg(tag.valueOffset));
            const bool wanted = decodeOnly.isEmpty() || decodeOnly.contains(tag.number) ||
                                (!dir.exif && tag.number == kExifIfdPointer);
            // A value over the limit keeps raw empty and decoded false; its offset and size are
            // still recorded for writers.
            if (wanted && tag.valueSize <= kDecodeLimit) {
                tag.raw = tag.inEntry() ? table.mid(i * 12 + 8, int(tag.valueSize)) : r.bytes(tag.valueOffset, tag.valueSize);
                decodeValues(tag, e);
            }
            // Only the first EXIF pointer in the chain is followed, and only when its value was
            // decoded. The EXIF directory takes the pointing directory's index.
            if (!dir.exif && !exifQueued && tag.number == kExifIfdPointer && tag.count >= 1 &&
                (tag.type == tifftype::Long || tag.type == tifftype::Ifd) && !tag.integers.isEmpty()) {
                exifQueued = true;
                pending.append({tag.integers.first(), dir.index, true});
            }
            out.tags.append(std::move(tag));
        }
        if (!dir.exif) {
            // The next offset follows the last entry; putting it at the front of the list keeps
            // the chain's order ahead of the queued EXIF directory.
            const int64_t next = getU32(table, int64_t(entries) * 12, e);
            if (next != 0)
                pending.prepend({next, ++chainIndex, false});
        }
    }
    return out;
}

// Because tags are stored in visit order, a number present in several directories returns the one
// from the earliest directory in the chain.
const TiffTag *TiffFile::find(uint16_t number) const
{
    for (const TiffTag &t : tags) {
        if (!t.exif && t.number == number)
            return &t;
    }
    return nullptr;
}

const TiffTag *TiffFile::findExif(uint16_t number) const
{
    for (const TiffTag &t : tags) {
        if (t.exif && t.number == number)
            return &t;
    }
    return nullptr;
}

} // namespace k64
