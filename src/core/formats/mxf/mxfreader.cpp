#include "mxfreader.h"

#include "formats/mxf/mxfkeys.h"

#include <algorithm>
#include <limits>

namespace k64 {

const QString MxfReader::kTimecode = QStringLiteral("MXFTimecode");
const QString MxfReader::kFooterTimecode = QStringLiteral("MXFFooterTimecode");

namespace {

// A run-in before the header partition is shorter than 64 KiB.
constexpr int64_t kMaxRunIn = 65535;

QByteArray ul(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// Keys and property ULs. Byte 7 is the registry version, which differs between
// writers for the same item, so it is never compared.
const QByteArray kPartitionPrefix = ul({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01});
const QByteArray kPrimerKey = ul({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01, 0x00});
const QByteArray kRipKey = ul({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00});
const QByteArray kFillKey = ul({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00});
// A local set with 2-byte tags and 2-byte lengths, as all header metadata is.
const QByteArray kTimecodeComponentKey = ul({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x14, 0x00});
const QByteArray kStartTimecodeUl = ul({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x02, 0x07, 0x02, 0x01, 0x03, 0x01, 0x05, 0x00, 0x00});
const QByteArray kDropFrameUl = ul({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x04, 0x04, 0x01, 0x01, 0x05, 0x00, 0x00, 0x00});
const QByteArray kRoundedBaseUl = ul({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x04, 0x04, 0x01, 0x01, 0x02, 0x06, 0x00, 0x00});

// Structural sets: the kind is bytes 13 and 14 of the key.
const QByteArray kStructuralHead = ul({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01});
const QByteArray kStructuralMid = ul({0x0D, 0x01, 0x01, 0x01, 0x01});
using namespace mxfkeys;

uint16_t structuralKind(const QByteArray &key)
{
    if (key.size() != 16 || !key.startsWith(kStructuralHead) || key.mid(8, 5) != kStructuralMid || key[15] != 0)
        return 0;
    return uint16_t((uint8_t(key[13]) << 8) | uint8_t(key[14]));
}

// A set of the package graph, reduced to its instance ID and the instance IDs
// it refers to. A damaged set refers to nothing: it only costs its components
// their package names, never the reading of their timecodes.
struct GraphSet {
    uint16_t kind = 0;
    QByteArray uid;
    QVector<QByteArray> refs;
};

GraphSet graphSet(const QByteArray &value, uint16_t kind)
{
    GraphSet g;
    g.kind = kind;
    const uint16_t refTag = kind == kSequence ? uint16_t(tComponents)
                            : (kind == kMaterialPackage || kind == kSourcePackage) ? uint16_t(tTracks)
                                                                                   : uint16_t(tSequence);
    QVector<QByteArray> refs;
    for (int64_t off = 0; off + 4 <= value.size();) {
        const uint16_t tag = getU16(value, off, Endian::Big);
        const int64_t len = getU16(value, off + 2, Endian::Big);
        const int64_t at = off + 4;
        if (len > value.size() - at)
            return {};
        if (tag == tInstanceUid && len == 16) {
            g.uid = value.mid(int(at), 16);
        } else if (tag == refTag && refTag == tSequence) {
            if (len == 16)
                refs << value.mid(int(at), 16);
        } else if (tag == refTag && len >= 8) {
            // A batch: item count, item length, then the items.
            const uint32_t count = getU32(value, at, Endian::Big), size = getU32(value, at + 4, Endian::Big);
            if (size != 16 || int64_t(count) * 16 != len - 8)
                return {};
            for (uint32_t i = 0; i < count; ++i)
                refs << value.mid(int(at + 8 + int64_t(i) * 16), 16);
        }
        off = at + len;
    }
    g.refs = refs;
    return g;
}

enum class PartitionKind { None, Header, Body, Footer };

PartitionKind partitionKind(const QByteArray &key)
{
    if (key.size() != 16 || !key.startsWith(kPartitionPrefix))
        return PartitionKind::None;
    const int status = uint8_t(key[14]);
    if (status < 1 || status > 4 || key[15] != 0)
        return PartitionKind::None;
    switch (uint8_t(key[13])) {
    case 0x02: return PartitionKind::Header;
    case 0x03: return PartitionKind::Body;
    case 0x04: return PartitionKind::Footer;
    default: return PartitionKind::None;
    }
}


} // namespace

MxfReader::MxfReader(const QString &path)
{
    FileSource src(path);
    parse(src);
}

MxfReader::MxfReader(ByteSource &src)
{
    parse(src);
}

MxfReader::Klv MxfReader::readKlv(ByteReader &r, int64_t pos) const
{
    Klv k;
    k.pos = pos;
    r.require(pos, 17, "KLV key and length");
    k.key = r.bytes(pos, 16);
    const uint8_t first = r.u8(pos + 16);
    int64_t headerLen = 17;
    uint64_t length = first;
    if (first & 0x80) {
        const int n = first & 0x7f;
        if (n == 0 || n > 8)
            r.fail(Reason::translate("k64::Mxf", "KLV at offset %1 has an invalid BER length (first byte 0x%2)")
                       .arg(pos).arg(first, 2, 16, QLatin1Char('0')));
        r.require(pos + 17, n, "BER length");
        const QByteArray b = r.bytes(pos + 17, n);
        length = 0;
        for (char c : b)
            length = (length << 8) | uint8_t(c);
        headerLen += n;
    }
    k.valuePos = pos + headerLen;
    if (length > uint64_t(std::numeric_limits<int64_t>::max()) || int64_t(length) > r.size() - k.valuePos)
        r.fail(Reason::translate("k64::Mxf", "KLV at offset %1 declares %2 bytes, past the end of the file (%3 bytes)")
                   .arg(pos).arg(length).arg(r.size()));
    k.length = int64_t(length);
    return k;
}

MxfReader::Partition MxfReader::readPartition(ByteReader &r, int64_t pos) const
{
    const Klv k = readKlv(r, pos);
    // Fixed fields up to the operational pattern, then the essence container batch header.
    if (k.length < 88)
        r.fail(Reason::translate("k64::Mxf", "the partition pack at offset %1 is too short (%2 bytes)").arg(pos).arg(k.length));
    Partition p;
    p.pos = pos;
    p.end = k.end();
    p.footerPartition = r.u64be(k.valuePos + 24);
    p.headerByteCount = r.u64be(k.valuePos + 32);
    return p;
}

void MxfReader::parse(ByteSource &src)
{
    ByteReader r(src);
    if (r.size() < 17)
        r.fail(Reason::translate("k64::Mxf", "not an MXF file (too short)"));

    // The header partition pack follows an optional run-in, whose bytes never
    // hold the start of a partition key.
    const int64_t scan = std::min<int64_t>(r.size(), kMaxRunIn + 16);
    const QByteArray head = r.bytes(0, scan);
    int64_t at = -1;
    for (int from = 0;;) {
        const int i = head.indexOf(kPartitionPrefix, from);
        if (i < 0 || i > kMaxRunIn)
            break;
        if (partitionKind(head.mid(i, 16)) == PartitionKind::Header) {
            at = i;
            break;
        }
        from = i + 1;
    }
    if (at < 0)
        r.fail(Reason::translate("k64::Mxf", "not an MXF file (no header partition pack in its first %1 bytes)").arg(kMaxRunIn + 1));
    m_headerpos = at;

    const Partition header = readPartition(r, at);
    readMetadata(r, header, kTimecode, true);

    uint64_t footer = header.footerPartition;
    if (footer != 0) {
        // A header that names its footer must be followed by it; when it is not
        // there the file was cut short or its partitions are damaged.
        const bool inFile = footer <= uint64_t(r.size()) && r.has(at + int64_t(footer), 16);
        if (!inFile || partitionKind(r.bytes(at + int64_t(footer), 16)) != PartitionKind::Footer)
            r.fail(Reason::translate("k64::Mxf", "the header partition names a footer partition at offset %1, but there is none "
                                  "(the file may be truncated)").arg(footer));
    } else {
        // Written by a writer that could not go back: the Random Index Pack at
        // the end lists the partitions.
        footer = footerFromRip(r);
    }
    if (footer != 0) {
        m_footerpos = int64_t(footer);
        const Partition f = readPartition(r, at + m_footerpos);
        readMetadata(r, f, kFooterTimecode, false);
    }
}

uint64_t MxfReader::footerFromRip(ByteReader &r) const
{
    if (r.size() < 4)
        return 0;
    const int64_t packLength = r.u32be(r.size() - 4);
    const int64_t start = r.size() - packLength;
    if (packLength < 17 + 4 || start < m_headerpos || !r.has(start, 16) || !sameUl(r.bytes(start, 16), kRipKey))
        return 0;
    const Klv k = readKlv(r, start);
    if (k.end() != r.size())
        r.fail(Reason::translate("k64::Mxf", "the random index pack at offset %1 does not end the file").arg(start));
    uint64_t footer = 0;
    // Pairs of body SID (4 bytes) and partition offset (8 bytes), then the pack length.
    for (int64_t pos = k.valuePos; pos + 12 <= k.end() - 4; pos += 12) {
        const uint64_t offset = r.u64be(pos + 4);
        if (offset == 0 || offset > uint64_t(r.size()) || !r.has(m_headerpos + int64_t(offset), 16))
            continue;
        if (partitionKind(r.bytes(m_headerpos + int64_t(offset), 16)) == PartitionKind::Footer)
            footer = offset;
    }
    return footer;
}

void MxfReader::readMetadata(ByteReader &r, const Partition &p, const QString &kind, bool required)
{
    if (p.headerByteCount == 0) {
        if (required)
            r.fail(Reason::translate("k64::Mxf", "the header partition holds no header metadata"));
        return;
    }
    // The metadata starts with the primer pack, after any fill that aligns it.
    int64_t pos = p.end;
    Klv k = readKlv(r, pos);
    while (sameUl(k.key, kFillKey)) {
        pos = k.end();
        k = readKlv(r, pos);
    }
    if (!sameUl(k.key, kPrimerKey))
        r.fail(Reason::translate("k64::Mxf", "the partition at offset %1 has no primer pack where its metadata starts (offset %2)")
                   .arg(p.pos).arg(pos));
    const int64_t metaStart = pos;
    if (p.headerByteCount > uint64_t(r.size() - metaStart))
        r.fail(Reason::translate("k64::Mxf", "the metadata at offset %1 declares %2 bytes, past the end of the file (%3 bytes)")
                   .arg(metaStart).arg(p.headerByteCount).arg(r.size()));
    const int64_t metaEnd = metaStart + int64_t(p.headerByteCount);

    // Primer: a batch of (local tag, property UL) pairs.
    if (k.length < 8)
        r.fail(Reason::translate("k64::Mxf", "the primer pack at offset %1 is too short").arg(pos));
    const uint32_t count = r.u32be(k.valuePos);
    const uint32_t itemLength = r.u32be(k.valuePos + 4);
    if (itemLength != 18 || int64_t(count) * 18 > k.length - 8)
        r.fail(Reason::translate("k64::Mxf", "the primer pack at offset %1 is malformed (%2 items of %3 bytes in %4 bytes)")
                   .arg(pos).arg(count).arg(itemLength).arg(k.length));
    QVector<uint16_t> startTags, dropTags, baseTags;
    const QByteArray items = r.bytes(k.valuePos + 8, int64_t(count) * 18);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t tag = getU16(items, int64_t(i) * 18, Endian::Big);
        const QByteArray prop = items.mid(int(i) * 18 + 2, 16);
        if (sameUl(prop, kStartTimecodeUl))
            startTags << tag;
        else if (sameUl(prop, kDropFrameUl))
            dropTags << tag;
        else if (sameUl(prop, kRoundedBaseUl))
            baseTags << tag;
    }

    // The sets. Fill items and sets of any other kind (dark metadata included)
    // are passed over without reading their values.
    QVector<Klv> timecodeSets;
    // A package, track or sequence set that runs past the metadata or is far
    // larger than any writer makes one is read as damaged (no references), so
    // it costs names only, never the timecodes or a large allocation.
    auto graphBytes = [&](const Klv &set) {
        constexpr int64_t kMaxGraphSet = 1 << 20;
        if (set.length > kMaxGraphSet || set.end() > metaEnd || !r.has(set.valuePos, set.length))
            return QByteArray();
        return r.bytes(set.valuePos, set.length);
    };
    QVector<GraphSet> packages;
    QHash<QByteArray, GraphSet> links; // tracks and sequences by instance ID
    for (pos = k.end(); pos < metaEnd;) {
        const Klv set = readKlv(r, pos);
        // A byte count that runs into the next partition is not followed further.
        if (partitionKind(set.key) != PartitionKind::None || sameUl(set.key, kRipKey))
            break;
        if (sameUl(set.key, kTimecodeComponentKey)) {
            timecodeSets << set;
        } else {
            switch (const uint16_t sk = structuralKind(set.key)) {
            case kMaterialPackage:
            case kSourcePackage:
                packages << graphSet(graphBytes(set), sk);
                break;
            case kTimelineTrack:
            case kStaticTrack:
            case kEventTrack:
            case kSequence: {
                const GraphSet g = graphSet(graphBytes(set), sk);
                if (g.uid.size() == 16 && !links.contains(g.uid))
                    links.insert(g.uid, g);
                break;
            }
            default:
                break;
            }
        }
        pos = set.end();
    }
    if (!timecodeSets.isEmpty() && (startTags.isEmpty() || dropTags.isEmpty()))
        r.fail(Reason::translate("k64::Mxf", "the primer pack at offset %1 maps no local tag to the %2 property of the timecode components")
                   .arg(metaStart).arg(startTags.isEmpty() ? QStringLiteral("Start Timecode") : QStringLiteral("Drop Frame")));
    QVector<QVariantMap> entries;
    QVector<QByteArray> uids;
    for (const Klv &set : timecodeSets) {
        QByteArray uid;
        entries << readTimecodeSet(r, set, startTags, dropTags, baseTags, &uid);
        uids << uid;
    }

    // Package -> tracks -> segment (a sequence, or the component itself) ->
    // structural components. The first package to reach a component names it.
    QVector<int> owner(entries.size(), -1);
    for (int pi = 0; pi < packages.size(); ++pi) {
        for (const QByteArray &trackUid : std::as_const(packages[pi].refs)) {
            const auto track = links.constFind(trackUid);
            if (track == links.cend() || track->kind == kSequence)
                continue;
            for (const QByteArray &segUid : track->refs) {
                QVector<QByteArray> reached{segUid};
                const auto seq = links.constFind(segUid);
                if (seq != links.cend() && seq->kind == kSequence)
                    reached << seq->refs;
                for (const QByteArray &c : std::as_const(reached)) {
                    const int i = c.size() == 16 ? int(uids.indexOf(c)) : -1;
                    if (i >= 0 && owner[i] < 0)
                        owner[i] = pi;
                }
            }
        }
    }
    // Packages are numbered within their kind only where several of that kind
    // hold timecode components.
    QVector<int> holding;
    for (int o : std::as_const(owner))
        if (o >= 0 && !holding.contains(o))
            holding << o;
    std::sort(holding.begin(), holding.end());
    for (int i = 0; i < entries.size(); ++i) {
        QString name;
        if (owner[i] >= 0) {
            const uint16_t pk = packages[owner[i]].kind;
            int nth = 0, ofKind = 0;
            for (int o : std::as_const(holding))
                if (packages[o].kind == pk) {
                    ++ofKind;
                    if (o <= owner[i])
                        ++nth;
                }
            name = pk == kMaterialPackage ? QStringLiteral("material package") : QStringLiteral("source package");
            if (ofKind > 1)
                name += QStringLiteral(" %1").arg(nth);
        }
        entries[i].insert(QStringLiteral("Package"), name);
        m_report.append({kind, entries[i]});
    }
}

QVariantMap MxfReader::readTimecodeSet(ByteReader &r, const Klv &set, const QVector<uint16_t> &startTags,
                                       const QVector<uint16_t> &dropTags, const QVector<uint16_t> &baseTags,
                                       QByteArray *instanceUid)
{
    const QByteArray value = r.bytes(set.valuePos, set.length);
    QVariantMap entry;
    int64_t off = 0;
    auto once = [&](const char *key, const char *name) {
        if (entry.contains(QLatin1String(key)))
            r.fail(Reason::translate("k64::Mxf", "the timecode component at offset %1 holds its %2 twice").arg(set.pos).arg(QLatin1String(name)));
    };
    while (off < value.size()) {
        if (value.size() - off < 4)
            r.fail(Reason::translate("k64::Mxf", "the timecode component at offset %1 ends inside a property").arg(set.pos));
        const uint16_t tag = getU16(value, off, Endian::Big);
        const int64_t len = getU16(value, off + 2, Endian::Big);
        const int64_t at = off + 4;
        if (len > value.size() - at)
            r.fail(Reason::translate("k64::Mxf", "a property of the timecode component at offset %1 runs past the end of the set").arg(set.pos));
        if (startTags.contains(tag)) {
            once("StartPos", "Start Timecode");
            if (len != 8)
                r.fail(Reason::translate("k64::Mxf", "the Start Timecode at offset %1 has %2 bytes instead of 8").arg(set.valuePos + at).arg(len));
            entry.insert(QStringLiteral("StartPos"), qint64(set.valuePos + at));
            entry.insert(QStringLiteral("Start"), qulonglong(getU64(value, at, Endian::Big)));
        } else if (dropTags.contains(tag)) {
            once("DropPos", "Drop Frame flag");
            if (len != 1)
                r.fail(Reason::translate("k64::Mxf", "the Drop Frame flag at offset %1 has %2 bytes instead of 1").arg(set.valuePos + at).arg(len));
            entry.insert(QStringLiteral("DropPos"), qint64(set.valuePos + at));
            entry.insert(QStringLiteral("Drop"), value[int(at)] != 0);
        } else if (baseTags.contains(tag) && len == 2) {
            entry.insert(QStringLiteral("Base"), uint(getU16(value, at, Endian::Big)));
        } else if (tag == tInstanceUid && len == 16) {
            *instanceUid = value.mid(int(at), 16);
        }
        off = at + len;
    }
    return entry;
}

} // namespace k64
