/*
 * Builds a stream report (picture and sound streams, their rates, sizes, channel counts, the
 * longest duration and a start timecode) from the header metadata of an MXF file alone, as the
 * probe would print it. Metadata finds the closed header partition, parses every structural set
 * into tag-indexed properties and indexes them by instance ID. read() then walks the single
 * material package's tracks to their source clips, source packages, source tracks and descriptors.
 * Any layout it does not follow exactly throws a Deferral, and readMxfStreams turns that, or a
 * read error, into the report's deferral text instead of streams.
 */
#include "mxfstreams.h"

#include "formats/mxf/mxfkeys.h"
#include "timecode/probelabel.h"

#include <QHash>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>
#include <optional>

namespace k64 {

namespace {

// The reason the file is left to the probe; thrown only through defer() and caught only in
// readMxfStreams.
struct Deferral {
    QString why;
};

[[noreturn]] void defer(const QString &why) { throw Deferral{why}; }

// A run-in before the header partition is shorter than 64 KiB.
constexpr int64_t kMaxRunIn = 65535;
// Header metadata of real files is a few hundred kilobytes at most.
constexpr int64_t kMaxMetadata = int64_t(64) << 20;

using namespace mxfkeys;

// One structural set: its kind (bytes 13 and 14 of its key), the file offset of its value, and its
// properties by local tag; a tag that occurs twice keeps its later value, since QHash::insert
// replaces.
struct Set {
    uint16_t kind = 0;
    int64_t pos = 0;
    QHash<uint16_t, QByteArray> props;

    bool has(uint16_t tag) const { return props.contains(tag); }
    // An absent property comes back as an empty array, so be() or rational() on it defers for its
    // size rather than reading a zero.
    QByteArray value(uint16_t tag) const { return props.value(tag); }
};

// A zero num or den, the default, stands for an absent or unusable rate, and callers reject it.
struct Rational {
    int64_t num = 0, den = 0;
};

// Big-endian unsigned value of exactly n bytes, e.g. {0x01, 0x2C} with n = 2 gives 300; any other
// size defers.
uint64_t be(const QByteArray &b, int n)
{
    if (b.size() != n)
        defer(QStringLiteral("a property of %1 bytes where %2 belong").arg(b.size()).arg(n));
    uint64_t v = 0;
    for (char c : b)
        v = (v << 8) | uint8_t(c);
    return v;
}

// Two big-endian 32-bit signed halves; a half with its top bit set turns negative, which every
// caller rejects as not positive.
Rational rational(const QByteArray &b)
{
    if (b.size() != 8)
        defer(QStringLiteral("a rate of %1 bytes").arg(b.size()));
    return {int32_t(be(b.left(4), 4)), int32_t(be(b.mid(4), 4))};
}

// A reference batch: item count, item size (which must be 16), then the items, filling the rest
// exactly, e.g. two references take 8 + 32 = 40 bytes.
QVector<QByteArray> batch(const QByteArray &b)
{
    if (b.size() < 8)
        defer(QStringLiteral("a damaged list of references"));
    const uint64_t count = be(b.left(4), 4), size = be(b.mid(4, 4), 4);
    if (size != 16 || count * 16 != uint64_t(b.size() - 8))
        defer(QStringLiteral("a damaged list of references"));
    QVector<QByteArray> out;
    for (uint64_t i = 0; i < count; ++i)
        out << b.mid(int(8 + i * 16), 16);
    return out;
}

// The 13 bytes shared by partition pack and primer pack keys; byte 13 then tells them apart (0x02
// header partition, 0x05 primer).
const QByteArray &partitionPrefix()
{
    static const QByteArray p("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01", 13);
    return p;
}

// Matches keys of structural sets as MxfReader's structuralKind does, with byte 7, the registry
// version, not compared.
bool isStructuralSet(const QByteArray &key)
{
    static const QByteArray head("\x06\x0E\x2B\x34\x02\x53", 6), mid("\x0D\x01\x01\x01\x01", 5);
    return key.size() == 16 && key.startsWith(head) && key.mid(8, 5) == mid && key[15] == 0;
}

struct Klv {
    QByteArray key;
    int64_t valuePos = 0, length = 0;
    int64_t end() const { return valuePos + length; }
};

// Reads a key and its BER length: a first byte below 0x80 is the length itself, while 0x80 | n is
// followed by n length bytes, e.g. 83 00 01 00 gives 256 with a 20-byte header. Anything past the
// end of the file defers rather than failing.
Klv readKlv(ByteReader &r, int64_t pos)
{
    Klv k;
    if (!r.has(pos, 17))
        defer(QStringLiteral("the metadata runs past the end of the file"));
    k.key = r.bytes(pos, 16);
    const uint8_t first = r.u8(pos + 16);
    uint64_t length = first;
    int64_t header = 17;
    if (first & 0x80) {
        const int n = first & 0x7f;
        if (n == 0 || n > 8 || !r.has(pos + 17, n))
            defer(QStringLiteral("a damaged length at offset %1").arg(pos));
        length = 0;
        for (char c : r.bytes(pos + 17, n))
            length = (length << 8) | uint8_t(c);
        header += n;
    }
    k.valuePos = pos + header;
    if (length > uint64_t(r.size() - k.valuePos))
        defer(QStringLiteral("a set at offset %1 runs past the end of the file").arg(pos));
    k.length = int64_t(length);
    return k;
}

// Reads the header metadata once, in its constructor; the pointers and references it hands out
// point into m_sets and stay valid while this object lives.
class Metadata {
public:
    explicit Metadata(ByteReader &r) { read(r); }

    // Null when no kept set has that ID, which includes an empty ID from an absent property.
    const Set *byUid(const QByteArray &uid) const
    {
        const auto it = m_byUid.find(uid);
        return it == m_byUid.end() ? nullptr : &m_sets[*it];
    }
    // Like byUid, but a missing set defers, naming what was looked for.
    const Set &need(const QByteArray &uid, const QString &what) const
    {
        const Set *s = byUid(uid);
        if (!s)
            defer(QStringLiteral("the %1 a set refers to is missing").arg(what));
        return *s;
    }
    // Sets of one kind in file order.
    QVector<const Set *> ofKind(uint16_t kind) const
    {
        QVector<const Set *> out;
        for (const Set &s : m_sets)
            if (s.kind == kind)
                out << &s;
        return out;
    }

private:
    // Finds the first partition key within the run-in whose byte 13 marks a header partition, then
    // reads its pack, the primer, and the sets up to the pack's header byte count.
    void read(ByteReader &r)
    {
        const int64_t scan = std::min<int64_t>(r.size(), kMaxRunIn + 16);
        const QByteArray head = r.bytes(0, scan);
        int at = -1;
        for (int from = 0;;) {
            const int i = head.indexOf(partitionPrefix(), from);
            if (i < 0 || i > kMaxRunIn)
                break;
            if (i + 16 <= head.size() && uint8_t(head[i + 13]) == 0x02) {
                at = i;
                break;
            }
            from = i + 1;
        }
        if (at < 0)
            defer(QStringLiteral("no header partition"));
        // An open or incomplete header may be superseded by metadata later in
        // the file, which the probe reads and this reading does not.
        if (uint8_t(head[at + 14]) != 0x04)
            defer(QStringLiteral("the header partition is open or incomplete"));
        // A pack below 88 bytes cannot hold the header byte count read at value offset 32.
        const Klv pack = readKlv(r, at);
        if (pack.length < 88)
            defer(QStringLiteral("a damaged header partition pack"));
        const uint64_t headerBytes = r.u64be(pack.valuePos + 32);
        if (headerBytes == 0 || int64_t(headerBytes) > kMaxMetadata)
            defer(QStringLiteral("the header partition holds no usable metadata"));
        // Fill items may come between the partition pack and the primer.
        int64_t pos = pack.end();
        Klv k = readKlv(r, pos);
        // Fill before the primer pack.
        while (k.key.startsWith(QByteArray("\x06\x0E\x2B\x34\x01\x01\x01", 7)) && k.key.mid(8, 4) == QByteArray("\x03\x01\x02\x10", 4)) {
            pos = k.end();
            k = readKlv(r, pos);
        }
        if (!k.key.startsWith(partitionPrefix()) || uint8_t(k.key[13]) != 0x05)
            defer(QStringLiteral("no primer pack where the metadata starts"));
        // The byte count is measured from the primer's key, so the primer lies inside it.
        const int64_t end = pos + int64_t(headerBytes);
        if (end > r.size())
            defer(QStringLiteral("the metadata runs past the end of the file"));
        // Sets are read up to the counted end, or to the first partition key if the count runs
        // into the next partition.
        for (pos = k.end(); pos < end;) {
            const Klv set = readKlv(r, pos);
            if (set.key.startsWith(partitionPrefix()))
                break;
            // The position moves on before the kind test, so non-structural items are skipped
            // without their values being read.
            pos = set.end();
            if (!isStructuralSet(set.key))
                continue;
            Set s;
            s.kind = uint16_t((uint8_t(set.key[13]) << 8) | uint8_t(set.key[14]));
            s.pos = set.valuePos;
            const QByteArray v = r.bytes(set.valuePos, set.length);
            // Local set: 2-byte tag and 2-byte length before each value; a property cut short by
            // the set's end defers.
            for (int off = 0; off < v.size();) {
                if (v.size() - off < 4)
                    defer(QStringLiteral("the set at offset %1 ends inside a property").arg(set.valuePos));
                const uint16_t tag = uint16_t(be(v.mid(off, 2), 2));
                const int len = int(be(v.mid(off + 2, 2), 2));
                if (len > v.size() - off - 4)
                    defer(QStringLiteral("a property of the set at offset %1 runs past its end").arg(set.valuePos));
                s.props.insert(tag, v.mid(off + 4, len));
                off += 4 + len;
            }
            // Sets without a 16-byte instance ID are dropped, since no reference can reach them.
            const QByteArray uid = s.value(tInstanceUid);
            if (uid.size() != 16)
                continue;
            // References would be ambiguous, so a repeated instance ID defers the whole file.
            if (m_byUid.contains(uid))
                defer(QStringLiteral("two sets share one instance ID"));
            m_byUid.insert(uid, m_sets.size());
            m_sets << s;
        }
    }

    QVector<Set> m_sets;
    QHash<QByteArray, int> m_byUid;
};

enum class Kind { Picture, Sound, Timecode, Other };

// Classifies a track's data definition UL by its bytes 11 and 12; anything outside the shared
// prefix is Other.
Kind dataKind(const QByteArray &ul)
{
    static const QByteArray head("\x06\x0E\x2B\x34\x04\x01\x01", 7);
    if (ul.size() != 16 || !ul.startsWith(head) || ul.mid(8, 3) != QByteArray("\x01\x03\x02", 3))
        return Kind::Other;
    if (ul[11] == 0x02 && ul[12] == 0x01)
        return Kind::Picture;
    if (ul[11] == 0x02 && ul[12] == 0x02)
        return Kind::Sound;
    if (ul[11] == 0x01)
        return Kind::Timecode;
    return Kind::Other;
}

// a * b / c rounded half up, with a 128-bit product so it cannot overflow, e.g. (250, 1001000000,
// 30000) gives 8341667; nullopt for negative or nonpositive inputs or a result above int64.
std::optional<int64_t> rescale(int64_t a, int64_t b, int64_t c)
{
    if (a < 0 || b <= 0 || c <= 0)
        return std::nullopt;
    const __int128 v = (static_cast<__int128>(a) * b + c / 2) / c;
    if (v > std::numeric_limits<int64_t>::max())
        return std::nullopt;
    return int64_t(v);
}

// The timecode of a timecode component as the probe prints it; empty where it
// prints none.
QString componentTimecode(const Set &tc)
{
    // Without a positive rounded base, or with drop frame at a base that is not a multiple of 30,
    // the probe prints no timecode, so neither does this; a drop flag counts only when its byte is
    // exactly 1.
    const int64_t base = tc.has(tRoundedBase) ? int64_t(be(tc.value(tRoundedBase), 2)) : 0;
    const bool drop = tc.has(tDropFrame) && be(tc.value(tDropFrame), 1) == 1;
    if (base <= 0 || (drop && base % 30 != 0))
        return QString();
    const int64_t start = tc.has(tStartTimecode) ? int64_t(be(tc.value(tStartTimecode), 8)) : 0;
    QString why;
    const QString label = probeTimecodeLabel(start, base, drop, false, &why);
    if (label.isEmpty())
        defer(QStringLiteral("the start timecode: ") + why);
    return label;
}

// Fails as a whole on the first deferral, so a report with streams is always complete.
MxfStreamReport read(ByteSource &src)
{
    ByteReader r(src);
    const Metadata meta(r);
    MxfStreamReport out;

    // Exactly one material package is followed; none or several defer.
    const QVector<const Set *> materials = meta.ofKind(kMaterialPackage);
    if (materials.size() != 1)
        defer(QStringLiteral("%1 material packages").arg(materials.size()));
    const Set &material = *materials.first();

    // Packages that describe a tape or an import source name a reel the probe
    // reports; they are left to it.
    for (const Set *p : meta.ofKind(kSourcePackage)) {
        // Every source package must have a descriptor, even one no material track reaches.
        const Set *d = meta.byUid(p->value(tDescriptor));
        if (!d)
            defer(QStringLiteral("a source package without a descriptor"));
        if (d->kind == kTapeDescriptor || d->kind == kImportDescriptor)
            defer(QStringLiteral("a tape or import package, which may name a reel"));
    }

    // -1 until a picture or sound track sets it, so an empty walk is caught below.
    int64_t longest = -1;
    for (const QByteArray &ref : batch(material.value(tTracks))) {
        const Set &track = meta.need(ref, QStringLiteral("material track"));
        if (track.kind == kStaticTrack || track.kind == kEventTrack)
            defer(QStringLiteral("a static or event track in the material package"));
        if (track.kind != kTimelineTrack)
            defer(QStringLiteral("a material track of an unknown kind"));
        const Set &seq = meta.need(track.value(tSequence), QStringLiteral("sequence"));
        // A track whose segment is a timecode component directly; a later timecode track's label
        // replaces an earlier one.
        if (seq.kind == kTimecodeComponent) {
            if (const QString label = componentTimecode(seq); !label.isEmpty())
                out.timecode = label;
            continue;
        }
        if (seq.kind != kSequence)
            defer(QStringLiteral("a material track whose sequence is not one"));
        const Kind kind = dataKind(seq.value(tDataDefinition));
        const QVector<QByteArray> parts = batch(seq.value(tComponents));
        // In a timecode sequence the first component with a label is taken.
        if (kind == Kind::Timecode) {
            for (const QByteArray &c : parts) {
                const Set *tc = meta.byUid(c);
                if (tc && tc->kind == kTimecodeComponent) {
                    const QString label = componentTimecode(*tc);
                    if (!label.isEmpty()) {
                        out.timecode = label;
                        break;
                    }
                }
            }
            continue;
        }
        if (kind == Kind::Other)
            defer(QStringLiteral("a material track that is neither picture, sound nor timecode"));
        // Only a single source clip per track is followed, which keeps the duration that of one
        // clip.
        if (parts.size() != 1)
            defer(QStringLiteral("a material track of %1 clips").arg(parts.size()));
        const Set &clip = meta.need(parts.first(), QStringLiteral("clip"));
        if (clip.kind != kSourceClip)
            defer(QStringLiteral("a material track whose clip is no source clip"));
        if (clip.has(tStartPosition) && be(clip.value(tStartPosition), 8) != 0)
            defer(QStringLiteral("a clip that starts past the beginning of its source"));
        const Rational edit = rational(track.value(tEditRate));
        if (edit.num <= 0 || edit.den <= 0)
            defer(QStringLiteral("a material track without a usable edit rate"));
        // An absent duration becomes -1 and is rejected.
        const int64_t duration = clip.has(tDuration) ? int64_t(be(clip.value(tDuration), 8)) : -1;
        if (duration < 0)
            defer(QStringLiteral("a material track of unknown duration"));

        // The source track the clip plays.
        const QByteArray packageId = clip.value(tSourcePackageId);
        const Set *package = nullptr;
        // The loop does not break, so if several packages carry the ID the last one is used.
        for (const Set *p : meta.ofKind(kSourcePackage))
            if (p->value(tPackageUid) == packageId)
                package = p;
        if (!package)
            defer(QStringLiteral("a clip whose source package is missing"));
        const uint64_t sourceTrackId = be(clip.value(tSourceTrackId), 4);
        const Set *sourceTrack = nullptr;
        for (const QByteArray &t : batch(package->value(tTracks))) {
            const Set &st = meta.need(t, QStringLiteral("source track"));
            if (st.has(tTrackId) && be(st.value(tTrackId), 4) == sourceTrackId)
                sourceTrack = &st;
        }
        if (!sourceTrack)
            defer(QStringLiteral("a clip whose source track is missing"));
        const Set &sourceSeq = meta.need(sourceTrack->value(tSequence), QStringLiteral("source sequence"));
        // Data definitions are compared byte for byte, registry version included.
        if (sourceSeq.value(tDataDefinition) != seq.value(tDataDefinition))
            defer(QStringLiteral("a material and a source track of different kinds"));
        const Set *descriptor = meta.byUid(package->value(tDescriptor));
        // A multiple descriptor is replaced by the sub-descriptor linked to the source track ID;
        // with none, the track defers below.
        if (descriptor && descriptor->kind == kMultipleDescriptor) {
            const Set *linked = nullptr;
            for (const QByteArray &d : batch(descriptor->value(tSubDescriptors))) {
                const Set &sub = meta.need(d, QStringLiteral("descriptor"));
                if (sub.has(tLinkedTrackId) && be(sub.value(tLinkedTrackId), 4) == sourceTrackId) {
                    linked = &sub;
                    break;
                }
            }
            descriptor = linked;
        }
        if (!descriptor)
            defer(QStringLiteral("a source track without a descriptor"));

        MxfStream s;
        s.index = out.streams.size();
        int64_t micro = 0;
        if (kind == Kind::Picture) {
            // The rate is printed reduced, e.g. an edit rate of 50/2 prints as 25/1.
            const uint64_t g = std::gcd(uint64_t(edit.num), uint64_t(edit.den));
            if (descriptor->has(tSampleRate)) {
                const Rational sr = rational(descriptor->value(tSampleRate));
                // Cross-multiplied so equal rates in different terms agree, e.g. 25/1 and 50/2.
                if (int64_t(sr.num) * edit.den != int64_t(edit.num) * sr.den)
                    defer(QStringLiteral("a picture whose sample rate differs from its edit rate"));
            }
            s.type = QStringLiteral("video");
            s.rFrameRate = QStringLiteral("%1/%2").arg(uint64_t(edit.num) / g).arg(uint64_t(edit.den) / g);
            if (descriptor->has(tStoredWidth) && descriptor->has(tStoredHeight)) {
                s.width = int(be(descriptor->value(tStoredWidth), 4));
                s.height = int(be(descriptor->value(tStoredHeight), 4));
            }
            // Frames to microseconds: 250 frames at 25/1 give 250 * 1000000 / 25 = 10000000.
            const std::optional<int64_t> m = rescale(duration, edit.den * 1000000, edit.num);
            if (!m)
                defer(QStringLiteral("an impossible duration"));
            micro = *m;
        } else {
            s.type = QStringLiteral("audio");
            // The channel count is capped at 65536 before the cast to int.
            s.channels = descriptor->has(tChannelCount) ? int(std::min<uint64_t>(be(descriptor->value(tChannelCount), 4), 1 << 16)) : 0;
            if (s.channels <= 0)
                defer(QStringLiteral("a sound track without a channel count"));
            const Rational sr = descriptor->has(tAudioSamplingRate) ? rational(descriptor->value(tAudioSamplingRate)) : Rational{};
            if (sr.num <= 0 || sr.den <= 0)
                defer(QStringLiteral("a sound track without a sampling rate"));
            // In samples first, then in microseconds, rounding each time as the probe does.
            const std::optional<int64_t> samples = rescale(duration, edit.den * sr.num, edit.num * sr.den);
            const std::optional<int64_t> m = samples ? rescale(*samples, sr.den * 1000000, sr.num) : std::nullopt;
            if (!m)
                defer(QStringLiteral("an impossible duration"));
            micro = *m;
        }
        // The report's duration is that of the longest picture or sound track.
        longest = std::max(longest, micro);
        out.streams << s;
    }
    if (out.streams.isEmpty() || longest < 0)
        defer(QStringLiteral("no picture or sound track"));
    char buf[64];
    // Seconds with six decimals, e.g. 10000000 microseconds print as 10.000000.
    std::snprintf(buf, sizeof buf, "%f", double(longest) * (1.0 / 1000000));
    out.duration = QString::fromLatin1(buf);
    return out;
}

} // namespace

// A Deferral gives its reason as is; any Error from reading the bytes is reported as damaged
// metadata with its reason appended.
MxfStreamReport readMxfStreams(ByteSource &src)
{
    try {
        return read(src);
    } catch (const Deferral &d) {
        MxfStreamReport out;
        out.deferral = d.why;
        return out;
    } catch (const Error &e) {
        MxfStreamReport out;
        out.deferral = QStringLiteral("damaged metadata: ") + e.reason();
        return out;
    }
}

// The inner overload already catches read errors, so this catch sees those raised while opening
// the file, reported with their reason alone.
MxfStreamReport readMxfStreams(const QString &path)
{
    try {
        FileSource src(path);
        return readMxfStreams(src);
    } catch (const Error &e) {
        MxfStreamReport out;
        out.deferral = e.reason();
        return out;
    }
}

} // namespace k64
