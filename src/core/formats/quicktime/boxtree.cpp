/*
 * Reads one atom held in memory into a tree of Box nodes and writes it back out. parseBox checks
 * that the outer header fits the buffer exactly and hands it to readBox, which asks descends()
 * whether to try children. readChildren then walks the body, calling readBox again one level
 * deeper for each child. A body whose children do not add up exactly stays a leaf with its bytes
 * untouched. size() and bytes() recompute every header from the nodes below it, so edited children
 * resize their parents by themselves; headerFields, readField and writeField locate and touch
 * single fields in a header atom's body.
 */
#include "boxtree.h"

#include "io/bytes.h"

#include <limits>

namespace k64 {

namespace {

// Nesting cap: at this depth an atom is kept as a leaf even when its type would descend.
constexpr int kMaxDepth = 32;

// Decides only whether children are tried. The listed types descend at any depth, and every atom
// directly inside an ilst descends, whatever its type.
bool descends(const QByteArray &type, const QByteArray &parent)
{
    static const QByteArray kinds[] = {"moov", "trak", "mdia", "minf", "stbl", "edts", "tref", "udta", "meta", "ilst"};
    if (parent == "ilst")
        return true; // a metadata item holds its data atoms
    for (const QByteArray &k : kinds)
        if (type == k)
            return true;
    return false;
}

// The children of a body, or false when they do not add up exactly.
bool readChildren(const QByteArray &body, int64_t from, const QByteArray &parentType, std::vector<Box> &out, QByteArray &tail, int depth);

// The caller has already checked `size` and the 8- or 16-byte `header`. Children are gathered into
// locals, so a refused attempt leaves `b` untouched and it falls back to a leaf holding the whole
// body.
bool readBox(const QByteArray &bytes, int64_t pos, int64_t size, int header, const QByteArray &parentType, Box &b, int depth)
{
    b.type = bytes.mid(int(pos) + 4, 4);
    const QByteArray body = bytes.mid(int(pos + header), int(size - header));
    if (depth < kMaxDepth && descends(b.type, parentType)) {
        // Offset in the body where the children begin; head keeps the bytes before it so bytes()
        // writes them back.
        int64_t start = 0;
        // A full-box meta (ISO) has version and flags first; a QuickTime meta starts with a child.
        if (b.type == "meta" && body.size() >= 4 && getU32(body, 0, Endian::Big) == 0)
            start = 4;
        std::vector<Box> kids;
        QByteArray tail;
        if (readChildren(body, start, b.type, kids, tail, depth + 1)) {
            b.container = true;
            b.head = body.left(int(start));
            b.children = std::move(kids);
            b.tail = tail;
            return true;
        }
    }
    b.container = false;
    b.data = body;
    return true;
}

// Every child must fit inside the body, and any failure makes the caller keep the parent as a
// leaf. Example: a 20-byte body holding one 16-byte atom reads that atom; the 4 bytes left are
// fewer than a header, all zero, so they become the tail and the result is true.
bool readChildren(const QByteArray &body, int64_t from, const QByteArray &parentType, std::vector<Box> &out, QByteArray &tail, int depth)
{
    int64_t pos = from;
    const int64_t end = body.size();
    while (pos < end) {
        if (end - pos < 8) {
            // A few bytes of zeros close some udta lists; anything else is no atom.
            const QByteArray rest = body.mid(int(pos));
            // A single nonzero byte in a short remainder refuses the whole body.
            if (rest.count('\0') != rest.size())
                return false;
            tail = rest;
            return true;
        }
        uint64_t size = getU32(body, pos, Endian::Big);
        int header = 8;
        if (size == 1) {
            if (end - pos < 16)
                return false;
            size = getU64(body, pos + 8, Endian::Big);
            header = 16;
        } else if (size == 0) {
            // A zero size with a zero type inside udta is a terminator, and the rest must be all
            // zeros. Any other zero size means the atom runs to the end of the body.
            if (getU32(body, pos + 4, Endian::Big) == 0 && parentType == "udta") {
                tail = body.mid(int(pos));
                return tail.count('\0') == tail.size();
            }
            size = uint64_t(end - pos);
        }
        // Unsigned comparison, so a 64-bit size past the int64 range is refused as well.
        if (size < uint64_t(header) || size > uint64_t(end - pos))
            return false;
        Box b;
        readBox(body, pos, int64_t(size), header, parentType, b, depth);
        out.push_back(std::move(b));
        pos += int64_t(size);
    }
    return true;
}

} // namespace

// Linear scan returning the first child of the type. The pointer lasts only until `children` is
// changed.
Box *Box::child(const QByteArray &t)
{
    for (Box &b : children)
        if (b.type == t)
            return &b;
    return nullptr;
}

const Box *Box::child(const QByteArray &t) const { return const_cast<Box *>(this)->child(t); }

// Empty parts are skipped, so a leading or doubled "/" is harmless and an empty path yields this
// box itself.
Box *Box::find(const QByteArray &path)
{
    Box *at = this;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty())
            continue;
        at = at->child(part);
        if (!at)
            return nullptr;
    }
    return at;
}

const Box *Box::find(const QByteArray &path) const { return const_cast<Box *>(this)->find(path); }

std::vector<Box *> Box::all(const QByteArray &t)
{
    std::vector<Box *> out;
    for (Box &b : children)
        if (b.type == t)
            out.push_back(&b);
    return out;
}

// Recursive; a leaf with 100 bytes of data is 108. A body of 0xFFFFFFF7 still fits the 32-bit size
// as 0xFFFFFFFF; one byte more needs the 16-byte header, so the total is body + 16.
int64_t Box::size() const
{
    int64_t body = 0;
    if (container) {
        body = head.size() + tail.size();
        for (const Box &c : children)
            body += c.size();
    } else {
        body = data.size();
    }
    return body + 8 > int64_t(std::numeric_limits<uint32_t>::max()) ? body + 16 : body + 8;
}

// An unchanged parsed tree writes back the same bytes, except for atoms whose size field held 0,
// or 1 with a total under 4 GiB. Those get an explicit 32-bit size.
QByteArray Box::bytes() const
{
    const int64_t total = size();
    QByteArray out;
    out.reserve(int(total));
    // Uses the same threshold as size(), so the header written is the one counted.
    if (total > int64_t(std::numeric_limits<uint32_t>::max()))
        out += encodeU32(1, Endian::Big) + type + encodeU64(uint64_t(total), Endian::Big);
    else
        out += encodeU32(uint32_t(total), Endian::Big) + type;
    if (container) {
        out += head;
        for (const Box &c : children)
            out += c.bytes();
        out += tail;
    } else {
        out += data;
    }
    return out;
}

Box Box::leaf(const QByteArray &type, const QByteArray &data)
{
    Box b;
    b.type = type;
    b.data = data;
    return b;
}

// Offsets are into the body, after the 8-byte header. Version 1 widens the creation and
// modification times by 4 bytes each. Example: mdhd version 0 has timescale at 12 and duration at
// 16 and needs 20 bytes; version 1 moves these to 20 and 24 and needs 32. The mvhd duration also
// widens by 4, so next_track_ID goes from 96 to 108.
HeaderFields headerFields(const Box &b, const QString &file)
{
    HeaderFields f;
    const QByteArray &d = b.data;
    if (b.container || d.isEmpty())
        throw FormatError(file, Reason::translate("k64::QuickTime", "the %1 header is empty").arg(QString::fromLatin1(b.type)));
    // Any version byte other than 1 is read as version 0.
    f.version = uint8_t(d[0]) == 1 ? 1 : 0;
    const int wide = f.version ? 8 : 0; // extra bytes of the two 64-bit times
    f.durationBytes = f.version ? 8 : 4;
    int need = 0;
    if (b.type == "tkhd") {
        f.trackId = 12 + wide;
        f.duration = 20 + wide;
        need = f.duration + f.durationBytes;
    } else {
        f.timescale = 12 + wide;
        f.duration = 16 + wide;
        need = f.duration + f.durationBytes;
        if (b.type == "mvhd") {
            f.nextTrackId = 96 + wide + (f.version ? 4 : 0);
            need = f.nextTrackId + 4;
        }
    }
    if (d.size() < need)
        throw FormatError(file, Reason::translate("k64::QuickTime", "the %1 header is too short (%2 bytes)").arg(QString::fromLatin1(b.type)).arg(d.size()));
    return f;
}

uint64_t readField(const QByteArray &body, int pos, int bytes)
{
    // Width 8 and 2 are honoured; any other width reads 4 bytes.
    return bytes == 8 ? getU64(body, pos, Endian::Big) : bytes == 2 ? getU16(body, pos, Endian::Big) : getU32(body, pos, Endian::Big);
}

void writeField(QByteArray &body, int pos, int bytes, uint64_t value)
{
    // The value is truncated to the field's width.
    putBytes(body, pos, bytes == 8 ? encodeU64(value, Endian::Big) : bytes == 2 ? encodeU16(uint16_t(value), Endian::Big)
                                                                                : encodeU32(uint32_t(value), Endian::Big));
}

// `bytes` must be exactly one atom, and a zero size means the whole buffer. The empty parent type
// leaves descent to the type list alone.
Box parseBox(const QByteArray &bytes, const QString &file)
{
    if (bytes.size() < 8)
        throw FormatError(file, Reason::translate("k64::QuickTime", "an atom of %1 bytes is too short for its header").arg(bytes.size()));
    uint64_t size = getU32(bytes, 0, Endian::Big);
    int header = 8;
    if (size == 1) {
        if (bytes.size() < 16)
            throw FormatError(file, Reason::translate("k64::QuickTime", "an atom's 64-bit size is cut off"));
        size = getU64(bytes, 8, Endian::Big);
        header = 16;
    } else if (size == 0) {
        size = uint64_t(bytes.size());
    }
    if (size != uint64_t(bytes.size()) || size < uint64_t(header))
        throw FormatError(file, Reason::translate("k64::QuickTime", "the atom %1 states %2 bytes but holds %3").arg(QString::fromLatin1(bytes.mid(4, 4).toHex())).arg(size).arg(bytes.size()));
    Box b;
    readBox(bytes, 0, int64_t(size), header, QByteArray(), b, 0);
    return b;
}

} // namespace k64
