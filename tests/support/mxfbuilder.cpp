/*
 * Builds MXF byte streams for tests out of hand-made KLV triplets. buildMxf lays them out in
 * order: an optional run-in, a header partition pack, the metadata that metadata() produces (a
 * primer, Timecode Component sets, and optional dark and fill items), one essence element, and
 * optionally a footer partition with its own metadata, a tail and a Random Index Pack. As it
 * assembles the bytes, it records the file offset of each Start Timecode and Drop Frame value so
 * that tests can check or patch them. writeMxf then writes the bytes and leaves an unwritten
 * essence hole of f.gap bytes at f.gapAt.
 */
#include "mxfbuilder.h"

#include <QFile>

namespace k64::test {

// The char cast keeps only the low 8 bits of each int, so callers pass byte values from 0 to 255.
QByteArray mxfUl(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// Writes big-endian, most significant byte first, filling from the end while v shifts right 8 bits
// per byte; bits above 8*n are dropped, so be(0x0102, 2) gives 01 02 and be(0x10203, 2) gives 02
// 03.
QByteArray be(quint64 v, int n)
{
    QByteArray out(n, '\0');
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        out[i] = char(v & 0xff);
    return out;
}

// The length is BER-coded. With berBytes 0 and a value under 128 bytes it is a single byte;
// otherwise it is 0x80|n followed by n big-endian length bytes, where n is berBytes, or 4 when
// berBytes is 0. A 200-byte value with berBytes 0 therefore gets 0x84 00 00 00 C8 after its
// 16-byte key.
QByteArray mxfKlv(const QByteArray &key, const QByteArray &value, int berBytes)
{
    QByteArray out = key;
    if (berBytes == 0 && value.size() < 0x80) {
        out.append(char(value.size()));
    } else {
        const int n = berBytes == 0 ? 4 : berBytes;
        out.append(char(0x80 | n));
        out.append(be(quint64(value.size()), n));
    }
    return out + value;
}

namespace {

const QByteArray kFill = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x02, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00});
const QByteArray kPrimer = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01, 0x00});
const QByteArray kTimecodeComponent = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x14, 0x00});
const QByteArray kSequence = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x0F, 0x00});
const QByteArray kDark = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0E, 0x7F, 0x01, 0x01, 0x01, 0x01, 0x14, 0x00});
const QByteArray kEssence = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00});
const QByteArray kRip = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00});
const QByteArray kInstanceUidUl = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00});
const QByteArray kDurationUl = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00});
const QByteArray kStartUl = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x03, 0x01, 0x05, 0x00, 0x00});
const QByteArray kBaseUl = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x04, 0x04, 0x01, 0x01, 0x02, 0x06, 0x00, 0x00});
const QByteArray kDropUl = mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x04, 0x04, 0x01, 0x01, 0x05, 0x00, 0x00, 0x00});

QByteArray partitionKey(int kind) // 2 header, 3 body, 4 footer; closed and complete
{
    return mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, kind, 0x04, 0x00});
}

// The value is 88 bytes whatever the arguments, so every pack built with the same ber has the same
// size, and buildMxf uses the header pack's size for the footer too. The previous-partition field
// is always 0, and only kind 3 gets body SID 1.
QByteArray partitionPack(int kind, quint64 self, quint64 footer, quint64 headerBytes, int ber)
{
    QByteArray v;
    v += be(1, 2) + be(3, 2) + be(1, 4);           // version, KAG size
    v += be(self, 8) + be(0, 8) + be(footer, 8);   // this, previous, footer partition
    v += be(headerBytes, 8) + be(0, 8);            // header and index byte counts
    v += be(0, 4) + be(0, 8) + be(kind == 3 ? 1 : 0, 4); // index SID, body offset, body SID
    v += mxfUl({0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00});
    v += be(0, 4) + be(16, 4);                     // empty essence container batch
    return mxfKlv(partitionKey(kind), v, ber);
}

// A local set item is a 2-byte tag, a 2-byte length and the value, so values must stay under 65536
// bytes for the length to hold their size.
QByteArray prop(quint16 tag, const QByteArray &value) { return be(tag, 2) + be(quint64(value.size()), 2) + value; }

// Holds the metadata bytes together with the offset, within those bytes, of each component's Start
// Timecode value and Drop Frame value, in component order.
struct Meta {
    QByteArray bytes;
    QVector<qint64> starts, drops;
};

Meta metadata(const MxfLayout &l, const QVector<quint64> &starts)
{
    QByteArray primerItems;
    int count = 0;
    // Each primer item is a 2-byte local tag plus a 16-byte UL, which is the 18 written below as
    // the item length; count becomes the batch count, for example 5 when both start and drop are
    // mapped.
    auto map = [&](quint16 tag, const QByteArray &u) { primerItems += be(tag, 2) + u; ++count; };
    map(0x3C0A, kInstanceUidUl);
    map(l.durationTag, kDurationUl);
    map(0x1502, kBaseUl);
    // With mapStart or mapDrop false the sets still carry those tags, but the primer leaves them
    // unmapped.
    if (l.mapStart)
        map(l.startTag, kStartUl);
    if (l.mapDrop)
        map(l.dropTag, kDropUl);
    Meta m;
    m.bytes = mxfKlv(kPrimer, be(quint64(count), 4) + be(18, 4) + primerItems, l.berBytes);
    if (l.darkAndFill) {
        m.bytes += mxfKlv(kFill, QByteArray(37, '\0'), l.berBytes);
        m.bytes += mxfKlv(kSequence, prop(0x3C0A, QByteArray(16, 'S')) + prop(0x0201, QByteArray(16, 'd')), l.berBytes);
    }
    int n = 0;
    for (quint64 start : starts) {
        // Each component gets its own instance UID of 16 bytes of 'a', 'b' and so on, a duration
        // of 250, and further down a rounded base of 25.
        QByteArray v = prop(0x3C0A, QByteArray(16, char('a' + n))) + prop(l.durationTag, be(250, 8));
        // Gives the offset of the start value inside v: the props so far plus the 4 bytes of the
        // start prop's own tag and length. For the first component that is 20 + 12 + 4 = 36; with
        // an 8-byte start, dropAt becomes 32 + 12 + 6 + 4 = 54.
        const int startAt = v.size() + 4;
        QByteArray startValue = be(start, 8);
        // A shorter length keeps the low bytes; startLength 4 writes the last 4 bytes of the
        // 8-byte big-endian value.
        if (l.startLength != 8)
            startValue = startValue.right(l.startLength);
        v += prop(l.startTag, startValue) + prop(0x1502, be(25, 2));
        const int dropAt = v.size() + 4;
        v += prop(l.dropTag, QByteArray(1, l.dropFlag ? '\1' : '\0'));
        const QByteArray set = mxfKlv(kTimecodeComponent, v, l.berBytes);
        // set.size() - v.size() is the key plus its BER length bytes, so valueAt is where v begins
        // in m.bytes; in the short form that is 17 bytes after the set starts.
        const qint64 valueAt = m.bytes.size() + set.size() - v.size();
        m.starts << valueAt + startAt;
        m.drops << valueAt + dropAt;
        m.bytes += set;
        if (l.darkAndFill)
            m.bytes += mxfKlv(kDark, QByteArray(300, 'x'), l.berBytes) + mxfKlv(kFill, QByteArray(5, '\0'), l.berBytes);
        ++n;
    }
    m.bytes += mxfKlv(kFill, QByteArray(64, '\0'), l.berBytes);
    return m;
}

} // namespace

MxfFixture buildMxf(const MxfLayout &l)
{
    MxfFixture f;
    const QByteArray runIn(l.runIn, 'R');
    const Meta header = metadata(l, l.starts);
    QByteArray essence = mxfKlv(kEssence, QByteArray(200, '\x55'), l.berBytes);
    if (l.essenceGap > 0)
        essence = kEssence + char(0x88) + be(quint64(200 + l.essenceGap), 8) + QByteArray(200, '\x55');
    // Pack size does not depend on kind (see partitionPack), so this size serves for the footer
    // pack as well.
    const int packSize = partitionPack(2, 0, 0, 0, l.berBytes).size();
    // Partition and RIP offsets are measured from the header partition pack, so runIn is left out
    // here; it is added only to the file offsets recorded in f.
    const qint64 footerRel = packSize + header.bytes.size() + essence.size() + l.essenceGap;
    // With footerInHeader false the header's footer field stays 0, and only the RIP gives the
    // footer's place.
    const qint64 footerField = l.footer && l.footerInHeader ? footerRel : 0;

    f.bytes = runIn + partitionPack(2, 0, quint64(footerField), quint64(header.bytes.size()), l.berBytes);
    // header.starts are relative to the metadata, so adding run-in and pack size turns them into
    // offsets into the file.
    for (qint64 s : header.starts)
        f.starts << l.runIn + packSize + s;
    for (qint64 d : header.drops)
        f.drops << l.runIn + packSize + d;
    f.bytes += header.bytes + essence;
    // The hole sits right after the held essence bytes and before the footer.
    f.gapAt = f.bytes.size();
    f.gap = l.essenceGap;
    // Without a footer no RIP is written either, and footerpos stays 0.
    if (!l.footer)
        return f;
    f.footerpos = footerRel;
    Meta footerMeta;
    // An empty footerStarts leaves footerMeta empty, so the footer pack declares 0 header bytes
    // and carries only footerTail.
    if (!l.footerStarts.isEmpty())
        footerMeta = metadata(l, l.footerStarts);
    f.bytes += partitionPack(4, quint64(footerRel), quint64(footerRel), quint64(footerMeta.bytes.size()), l.berBytes);
    for (qint64 s : footerMeta.starts)
        f.footerStarts << l.runIn + footerRel + packSize + s;
    f.bytes += footerMeta.bytes + l.footerTail;
    if (l.rip) {
        // Two RIP entries, each a 4-byte body SID and an 8-byte offset: the header partition at 0
        // and the footer at footerRel.
        const QByteArray entries = be(0, 4) + be(0, 8) + be(0, 4) + be(quint64(footerRel), 8);
        QByteArray pack = mxfKlv(kRip, entries + be(0, 4), l.berBytes);
        // The last 4 bytes hold the pack's total length, which is known only once the pack is
        // built. The first pass with 0 measures that length, and since the value size does not
        // change, the second pass comes out the same length.
        pack = mxfKlv(kRip, entries + be(quint64(pack.size()), 4), l.berBytes);
        f.bytes += pack;
    }
    return f;
}

bool writeMxf(const QString &path, const MxfFixture &f)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A negative gapAt puts every byte in the first write, leaving nothing after the seek.
    const qint64 at = f.gapAt < 0 ? f.bytes.size() : f.gapAt;
    // Seeking past the written end leaves the gap unwritten, while the later write still makes the
    // file size count it.
    if (file.write(f.bytes.constData(), at) != at || !file.seek(at + f.gap))
        return false;
    const qint64 rest = f.bytes.size() - at;
    return file.write(f.bytes.constData() + at, rest) == rest;
}

} // namespace k64::test
