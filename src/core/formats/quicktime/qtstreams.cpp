#include "qtstreams.h"

#include "timecode/probelabel.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>
#include <optional>

namespace k64 {

namespace {

struct Deferral {
    QString why;
};

[[noreturn]] void defer(const QString &why) { throw Deferral{why}; }

// Seconds from 1904-01-01 (QuickTime's epoch) to 1970-01-01.
constexpr int64_t kQuickTimeEpoch = 2082844800;
// Past any real sample description or metadata list: beyond this the atom is
// damaged and nothing is read from it.
constexpr int64_t kMaxBox = 1 << 20;

QString fourccText(const QByteArray &t)
{
    QString out;
    for (char c : t)
        out += (uchar(c) >= 0x20 && uchar(c) < 0x7f) ? QChar(QLatin1Char(c)) : QChar(QLatin1Char('?'));
    return out;
}

struct Box {
    QByteArray type;
    int64_t pos = 0;
    int64_t size = 0;
    int64_t end() const { return pos + size; }
};

// The atoms that fill [from, end). A size of 0 runs to `end`. Four zero bytes
// at the very end (a terminator some writers add to user data) are no atom.
QVector<Box> boxesIn(ByteReader &r, int64_t from, int64_t end, const QString &where)
{
    QVector<Box> out;
    end = std::min(end, r.size());
    int64_t p = from;
    while (p + 8 <= end) {
        uint64_t size = r.u32be(p);
        const QByteArray type = r.bytes(p + 4, 4);
        if (size == 1) {
            if (p + 16 > end)
                defer(QStringLiteral("a damaged atom inside %1").arg(where));
            size = r.u64be(p + 8);
        } else if (size == 0) {
            size = uint64_t(end - p);
        }
        if (size < 8 || size > uint64_t(end - p))
            defer(QStringLiteral("a damaged atom inside %1").arg(where));
        out.push_back({type, p, int64_t(size)});
        p += int64_t(size);
        if (out.size() > 4096)
            defer(QStringLiteral("more atoms inside %1 than any movie holds").arg(where));
    }
    return out;
}

const Box *findBox(const QVector<Box> &boxes, const char *type)
{
    for (const Box &b : boxes)
        if (b.type == type)
            return &b;
    return nullptr;
}

QByteArray copyright(const char *rest) { return QByteArray("\xa9") + rest; }

// Metadata that a probe turns into tags the clip record reads (a title,
// album and artist that carry a timecode and rate, a timecode, a reel name,
// a creation date) is not interpreted here: a movie that holds any defers.
void checkMetadata(ByteReader &r, const Atom &parent, const QString &where)
{
    static const QSet<QByteArray> tagTypes = {copyright("nam"), copyright("alb"), copyright("ART"), copyright("aut")};
    static const QSet<QByteArray> keyNames = {"timecode", "title", "album", "artist", "reel_name", "creation_time",
                                              "com.apple.quicktime.creationdate"};
    auto scanMeta = [&](const Box &meta) {
        if (meta.size > kMaxBox)
            defer(QStringLiteral("the metadata of %1 is implausibly large").arg(where));
        // QuickTime's meta holds its children at once; the ISO form has a
        // version and flags first.
        const int64_t first = r.u32be(meta.pos + 8) == 0 ? meta.pos + 12 : meta.pos + 8;
        const QVector<Box> kids = boxesIn(r, first, meta.end(), where + QStringLiteral(" metadata"));
        if (const Box *ilst = findBox(kids, "ilst"))
            for (const Box &item : boxesIn(r, ilst->pos + 8, ilst->end(), where + QStringLiteral(" metadata list")))
                if (tagTypes.contains(item.type))
                    defer(QStringLiteral("%1 holds a %2 tag").arg(where, fourccText(item.type)));
        if (const Box *keys = findBox(kids, "keys")) {
            if (keys->size < 16)
                defer(QStringLiteral("the metadata keys of %1 are damaged").arg(where));
            const uint32_t count = r.u32be(keys->pos + 12);
            int64_t p = keys->pos + 16;
            for (uint32_t i = 0; i < count; ++i) {
                if (p + 8 > keys->end())
                    defer(QStringLiteral("the metadata keys of %1 are damaged").arg(where));
                const uint32_t size = r.u32be(p);
                if (size < 8 || p + size > keys->end())
                    defer(QStringLiteral("the metadata keys of %1 are damaged").arg(where));
                const QByteArray name = r.bytes(p + 8, size - 8);
                if (keyNames.contains(name))
                    defer(QStringLiteral("%1 holds the metadata key %2").arg(where, QString::fromLatin1(name)));
                p += size;
            }
        }
    };
    for (const Atom &a : parent.atoms) {
        if (a.name.startsWith(QLatin1String("meta"))) {
            scanMeta({"meta", a.position, a.size});
        } else if (a.name.startsWith(QLatin1String("udta"))) {
            if (a.size > kMaxBox)
                defer(QStringLiteral("the user data of %1 is implausibly large").arg(where));
            for (const Box &b : boxesIn(r, a.position + 8, a.end(), where + QStringLiteral(" user data"))) {
                if (tagTypes.contains(b.type))
                    defer(QStringLiteral("%1 holds a %2 tag").arg(where, fourccText(b.type)));
                if (b.type == "meta")
                    scanMeta(b);
            }
        }
    }
}

// ffmpeg's av_rescale with rounding to nearest, for the non-negative values here.
std::optional<int64_t> rescale(uint64_t a, uint64_t b, uint64_t c)
{
    const unsigned __int128 v = (static_cast<unsigned __int128>(a) * b + c / 2) / c;
    if (v > static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return int64_t(v);
}

// A media header's creation time as a probe prints it; empty when it holds none.
QString creationTime(ByteReader &r, const Atom &mdhd)
{
    const int version = r.u8(mdhd.position + 8);
    int64_t t = 0;
    if (version == 1) {
        const uint64_t v = r.u64be(mdhd.position + 12);
        if (v > uint64_t(std::numeric_limits<int64_t>::max()))
            return QString();
        t = int64_t(v);
    } else {
        t = r.u32be(mdhd.position + 12);
        // Writers that counted from 1970 wrapped past 2^32; read as the probe does.
        if (t > 0 && t < 0x7C25B080)
            t += int64_t(1) << 32;
    }
    if (t == 0)
        return QString();
    t -= kQuickTimeEpoch;
    // Dates outside four-digit years print differently; not worth guessing.
    if (t < -30610224000LL || t > 253402300799LL)
        defer(QStringLiteral("a track's creation time lies outside the years 1000 to 9999"));
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QStringLiteral(".000000Z");
}

struct Track {
    const Atom *trak = nullptr;
    QString name;
    QByteArray handler;
    uint32_t id = 0;
    int64_t entry = 0; // first sample entry
    int64_t entryEnd = 0;
    QByteArray format;
    QtStream stream;
    QString timecode; // tmcd tracks: the label of their first sample
    uint32_t timecodeRef = 0; // video: the track its tref names
};

const Atom &need(const Atom &trak, const QString &path, const QString &track)
{
    const Atom *a = trak.find(path);
    if (!a)
        defer(QStringLiteral("%1 has no %2").arg(track, path.section('/', -1)));
    return *a;
}

const QSet<QByteArray> &videoFormats()
{
    static const QSet<QByteArray> s = {
        "avc1", "avc3", "hvc1", "hev1", "mp4v", "apch", "apcn", "apcs", "apco", "ap4h", "ap4x", "jpeg", "mjpa", "mjpb",
        "AVdn", "AVdh", "AVd1", "dvh1", "dvc ", "dvcp", "dv5n", "dv5p", "raw ", "2vuy", "yuv2", "v210", "v410", "png ",
        "vp09", "av01", "mx5p", "mx5n", "mx4p", "mx4n", "mx3p", "mx3n", "xd5a", "xd5b", "xd5c", "xd5d", "xd5e", "xd5f",
        "xd59", "xd54", "xd55", "xdvc", "xdvd", "xdve", "xdvf", "xdv4", "xdv5", "xdv6", "xdv7", "xdv8", "xdv9", "xdva",
        "xdvb", "ai5p", "ai5q", "ai52", "ai53", "ai55", "ai56", "ai1p", "ai1q", "ai12", "ai13", "ai15", "ai16"};
    return s;
}

const QSet<QByteArray> &pcmFormats()
{
    static const QSet<QByteArray> s = {"twos", "sowt", "in24", "in32", "fl32", "fl64", "lpcm", "raw "};
    return s;
}

// The channel count an AAC track decodes to, from its esds; 0 when it cannot
// be known without decoding (other object types, a program config element).
int aacChannels(ByteReader &r, const Box &esds)
{
    if (esds.size > kMaxBox)
        return 0;
    const QByteArray b = r.bytes(esds.pos + 12, esds.size - 12);
    int p = 0;
    auto byte = [&]() -> int {
        if (p >= b.size())
            defer(QStringLiteral("a damaged AAC description (esds)"));
        return uchar(b[p++]);
    };
    auto descriptor = [&](int want) -> int {
        const int tag = byte();
        int len = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = byte();
            len = (len << 7) | (c & 0x7f);
            if (!(c & 0x80))
                break;
        }
        if (tag != want)
            defer(QStringLiteral("an AAC description (esds) of an unexpected form"));
        return len;
    };
    descriptor(0x03);
    byte();
    byte(); // ES_ID
    const int flags = byte();
    if (flags & 0x80)
        p += 2;
    if (flags & 0x40)
        p += byte();
    if (flags & 0x20)
        p += 2;
    descriptor(0x04);
    if (byte() != 0x40) // MPEG-4 audio
        return 0;
    p += 12;
    descriptor(0x05);
    const int b0 = byte(), b1 = byte();
    const int objectType = b0 >> 3;
    const int frequencyIndex = ((b0 & 7) << 1) | (b1 >> 7);
    if (objectType != 2 || frequencyIndex == 15) // AAC LC with a table rate
        return 0;
    const int config = (b1 >> 3) & 0x0f;
    return config >= 1 && config <= 6 ? config : config == 7 ? 8 : 0;
}

int soundChannels(ByteReader &r, Track &t)
{
    const int version = r.u16be(t.entry + 16);
    int childStart = 0;
    int channels = 0;
    if (version == 2) {
        r.require(t.entry + 52, 0);
        channels = int(std::min<uint32_t>(r.u32be(t.entry + 48), 1u << 16));
        childStart = 72;
    } else {
        channels = r.u16be(t.entry + 24);
        childStart = version == 1 ? 52 : 36;
    }
    if (channels <= 0)
        defer(QStringLiteral("%1 states no channel count").arg(t.name));
    if (t.format != "mp4a")
        return channels;
    // AAC states its real layout in the decoder configuration, directly or
    // inside a 'wave' atom in QuickTime files.
    QVector<Box> kids = boxesIn(r, t.entry + childStart, t.entryEnd, t.name + QStringLiteral(" sample entry"));
    const Box *esds = findBox(kids, "esds");
    if (!esds)
        if (const Box *wave = findBox(kids, "wave"))
            esds = findBox(kids = boxesIn(r, wave->pos + 8, wave->end(), t.name + QStringLiteral(" wave")), "esds");
    if (!esds || esds->size < 12)
        defer(QStringLiteral("%1 is AAC without a decoder description").arg(t.name));
    // The decoder configuration decides; ISO files state 2 in the entry whatever the layout.
    const int aac = aacChannels(r, *esds);
    if (aac <= 0)
        defer(QStringLiteral("%1 is AAC whose channel count only decoding tells").arg(t.name));
    return aac;
}

// The position of the first sample of a track, where the probe reads it.
int64_t firstSamplePos(ByteReader &r, const Atom &stbl, const QString &track)
{
    const Atom *stsz = stbl.child(QStringLiteral("stsz"));
    const Atom *stco = stbl.child(QStringLiteral("stco"));
    const Atom *co64 = stbl.child(QStringLiteral("co64"));
    const Atom *stsc = stbl.child(QStringLiteral("stsc"));
    if (!stsz || (!stco && !co64) || !stsc)
        defer(QStringLiteral("%1 has no complete sample table").arg(track));
    if (r.u32be(stsz->position + 16) == 0)
        defer(QStringLiteral("%1 holds no samples").arg(track));
    if (r.u32be(stsc->position + 12) == 0 || r.u32be(stsc->position + 16) != 1)
        defer(QStringLiteral("%1 has a damaged sample-to-chunk table").arg(track));
    const Atom &co = stco ? *stco : *co64;
    if (r.u32be(co.position + 12) == 0)
        defer(QStringLiteral("%1 holds no chunks").arg(track));
    const uint64_t pos = stco ? r.u32be(co.position + 16) : r.u64be(co.position + 16);
    if (pos > uint64_t(r.size()) || !r.has(int64_t(pos), 4))
        defer(QStringLiteral("the first sample of %1 lies outside the file").arg(track));
    return int64_t(pos);
}

// An edit list that starts the track past its first sample makes the probe read
// another sample; only lists that start at the beginning are followed.
void checkEdits(ByteReader &r, const Atom &trak, const QString &track)
{
    const Atom *elst = trak.find(QStringLiteral("edts/elst"));
    if (!elst)
        return;
    const int version = r.u8(elst->position + 8);
    const uint32_t count = r.u32be(elst->position + 12);
    const int width = version == 1 ? 20 : 12;
    if (count > 1000 || elst->position + 16 + int64_t(count) * width > elst->end())
        defer(QStringLiteral("%1 has a damaged edit list").arg(track));
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t e = elst->position + 16 + int64_t(i) * width;
        const int64_t mediaTime = version == 1 ? int64_t(r.u64be(e + 8)) : int64_t(int32_t(r.u32be(e + 4)));
        if (mediaTime > 0)
            defer(QStringLiteral("the edit list of %1 starts past its first sample").arg(track));
    }
}

void readVideo(ByteReader &r, Track &t, const Atom &stbl, uint32_t timescale)
{
    if (!videoFormats().contains(t.format))
        defer(QStringLiteral("%1 has a video sample entry %2 that is not known here").arg(t.name, fourccText(t.format)));
    const Atom &stts = need(*t.trak, QStringLiteral("mdia/minf/stbl/stts"), t.name);
    const uint32_t count = r.u32be(stts.position + 12);
    if (int64_t(count) * 8 > stts.size - 16)
        defer(QStringLiteral("the sample durations of %1 are damaged").arg(t.name));
    if (count == 0)
        defer(QStringLiteral("%1 holds no samples").arg(t.name));
    // The probe takes the rate from the first duration only when every sample
    // but possibly the last has it; anything else it estimates from timestamps.
    if (!(count == 1 || (count == 2 && r.u32be(stts.position + 24) == 1)))
        defer(QStringLiteral("variable frame rate: %1 has %2 runs of sample durations").arg(t.name, QString::number(count)));
    const uint32_t duration = r.u32be(stts.position + 20);
    if (duration == 0)
        defer(QStringLiteral("%1 states a sample duration of 0").arg(t.name));
    const uint64_t g = std::gcd(uint64_t(timescale), uint64_t(duration));
    t.stream.rFrameRate = QStringLiteral("%1/%2").arg(timescale / g).arg(duration / g);
    Q_UNUSED(stbl);
    t.stream.width = r.u16be(t.entry + 32);
    t.stream.height = r.u16be(t.entry + 34);
    t.stream.type = QStringLiteral("video");
    // The timecode track this one names.
    if (const Atom *tref = t.trak->child(QStringLiteral("tref"))) {
        if (tref->size > kMaxBox)
            defer(QStringLiteral("the track references of %1 are damaged").arg(t.name));
        for (const Box &b : boxesIn(r, tref->position + 8, tref->end(), t.name + QStringLiteral(" references")))
            if (b.type == "tmcd" && b.size >= 12)
                t.timecodeRef = r.u32be(b.pos + 8);
    }
}

void readTimecode(ByteReader &r, Track &t, const Atom &stbl)
{
    if (t.format != "tmcd")
        defer(QStringLiteral("%1 is a timecode track with a %2 sample entry").arg(t.name, fourccText(t.format)));
    t.stream.type = QStringLiteral("data");
    const int64_t size = t.entryEnd - t.entry;
    if (size < 34)
        defer(QStringLiteral("the timecode sample entry of %1 is too short").arg(t.name));
    const uint32_t flags = r.u32be(t.entry + 20);
    const uint32_t timescale = r.u32be(t.entry + 24);
    const uint32_t frameDuration = r.u32be(t.entry + 28);
    const int frames = r.u8(t.entry + 32);
    // The reel name: a 'name' atom after the fixed fields.
    const int64_t extra = size - 16;
    if (extra > 30 && r.bytes(t.entry + 38, 4) == "name" && extra >= int64_t(r.u32be(t.entry + 34)) + 18) {
        const int len = r.u16be(t.entry + 42);
        if (len > 0 && extra >= len + 30) {
            QByteArray name = r.bytes(t.entry + 46, len);
            const int nul = name.indexOf('\0');
            if (nul >= 0)
                name.truncate(nul);
            if (!name.isEmpty())
                t.stream.tags.append({QStringLiteral("reel_name"), QString::fromUtf8(name)});
        }
    }
    checkEdits(r, *t.trak, t.name);
    const int64_t at = firstSamplePos(r, stbl, t.name);
    QString why;
    t.timecode = timecodeSampleLabel(r.u32be(at), flags, timescale, frameDuration, frames, &why);
    if (t.timecode.isEmpty())
        defer(QStringLiteral("%1: %2").arg(t.name, why));
    t.stream.tags.append({QStringLiteral("timecode"), t.timecode});
}

QtStreamReport read(ByteReader &r, const AtomDict &tree)
{
    QtStreamReport out;
    const Atom *moov = tree.find(QStringLiteral("moov"));
    if (!moov)
        defer(QStringLiteral("the file has no movie atom"));
    for (const Atom &top : tree.atoms())
        if (top.name.startsWith(QLatin1String("moof")))
            defer(QStringLiteral("fragmented movie"));
    if (moov->hasChild(QStringLiteral("mvex")))
        defer(QStringLiteral("fragmented movie"));

    const Atom *mvhd = moov->child(QStringLiteral("mvhd"));
    if (!mvhd)
        defer(QStringLiteral("the movie has no header"));
    const HeaderLayout ml = headerLayout(r, *mvhd);
    const uint32_t movieScale = r.u32be(ml.timescalePos);
    const uint64_t movieDuration = readDuration(r, ml);
    if (movieScale == 0 || movieScale > uint32_t(std::numeric_limits<int32_t>::max()))
        defer(QStringLiteral("the movie header states no usable timescale"));
    if (movieDuration == 0)
        defer(QStringLiteral("the movie header states no duration"));
    const std::optional<int64_t> micro = rescale(movieDuration, 1000000, movieScale);
    if (!micro)
        defer(QStringLiteral("the movie header states an impossible duration"));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", double(*micro) * (1.0 / 1000000));
    out.duration = QString::fromLatin1(buf);

    checkMetadata(r, *moov, QStringLiteral("the movie"));

    QVector<Track> tracks;
    for (const Atom &a : moov->atoms) {
        if (!a.name.startsWith(QLatin1String("trak")))
            continue;
        Track t;
        t.trak = &a;
        t.name = QStringLiteral("track %1").arg(tracks.size() + 1);
        t.stream.index = tracks.size();
        const Atom &tkhd = need(a, QStringLiteral("tkhd"), t.name);
        t.id = r.u32be(headerLayout(r, tkhd).trackIdPos);
        const Atom &mdhd = need(a, QStringLiteral("mdia/mdhd"), t.name);
        const Atom &hdlr = need(a, QStringLiteral("mdia/hdlr"), t.name);
        const Atom &stbl = need(a, QStringLiteral("mdia/minf/stbl"), t.name);
        for (const char *table : {"stsd", "stts", "stsc", "stsz", "stco", "co64"})
            if (stbl.hasChild(QLatin1String(table) + QStringLiteral("1")))
                defer(QStringLiteral("%1 has two %2 tables").arg(t.name, QLatin1String(table)));
        const Atom &stsd = need(stbl, QStringLiteral("stsd"), t.name);
        t.handler = r.bytes(hdlr.position + 16, 4);
        const uint32_t entries = r.u32be(stsd.position + 12);
        if (entries != 1)
            defer(QStringLiteral("%1 has %2 sample descriptions").arg(t.name, QString::number(entries)));
        t.entry = stsd.position + 16;
        const uint32_t entrySize = r.u32be(t.entry);
        if (entrySize < 16 || t.entry + entrySize > stsd.end() || entrySize > kMaxBox)
            defer(QStringLiteral("the sample description of %1 is damaged").arg(t.name));
        t.entryEnd = t.entry + entrySize;
        t.format = r.bytes(t.entry + 4, 4);
        t.stream.codecTag = fourccText(t.format);
        const HeaderLayout md = headerLayout(r, mdhd);
        const uint32_t timescale = r.u32be(md.timescalePos);
        if (timescale == 0 || timescale > uint32_t(std::numeric_limits<int32_t>::max()))
            defer(QStringLiteral("%1 states no usable timescale").arg(t.name));
        const QString created = creationTime(r, mdhd);
        if (!created.isEmpty())
            t.stream.tags.append({QStringLiteral("creation_time"), created});
        checkMetadata(r, a, t.name);

        if (t.handler == "vide") {
            readVideo(r, t, stbl, timescale);
        } else if (t.handler == "soun") {
            if (!pcmFormats().contains(t.format) && t.format != "mp4a")
                defer(QStringLiteral("%1 has a sound sample entry %2 that is not known here").arg(t.name, fourccText(t.format)));
            t.stream.type = QStringLiteral("audio");
            t.stream.channels = soundChannels(r, t);
        } else if (t.handler == "tmcd") {
            readTimecode(r, t, stbl);
        } else {
            defer(QStringLiteral("%1 is a track of kind %2").arg(t.name, fourccText(t.handler)));
        }
        tracks.push_back(t);
    }

    // A video track shows the timecode of the track its reference names (the
    // last track of that ID, as the probe finds it), never its own.
    for (int i = 0; i < tracks.size(); ++i) {
        Track &t = tracks[i];
        if (t.stream.type != QLatin1String("video") || t.timecodeRef == 0)
            continue;
        int target = -1;
        for (int j = 0; j < tracks.size(); ++j)
            if (tracks[j].id == t.timecodeRef)
                target = j;
        if (target < 0 || target == i || tracks[target].timecode.isEmpty())
            continue;
        t.stream.tags.append({QStringLiteral("timecode"), tracks[target].timecode});
    }
    // The first timecode track that no video track names gives the file's own
    // timecode, which the analysis prefers to the video's. The probe counts a
    // track as named when a video track's reference equals its place plus one
    // (not its ID); followed as it is, so both routes agree.
    for (int i = 0; i < tracks.size(); ++i) {
        if (tracks[i].format != "tmcd" || tracks[i].timecode.isEmpty())
            continue;
        const bool named = std::any_of(tracks.begin(), tracks.end(), [&](const Track &v) {
            return v.stream.type == QLatin1String("video") && v.timecodeRef == uint32_t(i + 1);
        });
        if (!named) {
            out.formatTags.append({QStringLiteral("timecode"), tracks[i].timecode});
            break;
        }
    }
    for (const Track &t : tracks)
        out.streams.push_back(t.stream);
    return out;
}

} // namespace

QString timecodeSampleLabel(uint32_t value, uint32_t flags, uint32_t timescale, uint32_t frameDuration,
                            int framesPerSecond, QString *why)
{
    auto no = [&](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (timescale == 0 || frameDuration == 0 || timescale > uint32_t(std::numeric_limits<int32_t>::max()) ||
        frameDuration > uint32_t(std::numeric_limits<int32_t>::max()))
        return no(QStringLiteral("the timecode sample entry states no rate"));
    const int64_t fps = (int64_t(timescale) + frameDuration / 2) / frameDuration;
    if (fps <= 0)
        return no(QStringLiteral("the timecode sample entry states a rate below one frame per second"));
    // The frame number counts frames of the stated count per second; where that
    // differs from the rate the probe rescales, which is not followed here.
    if (framesPerSecond != fps)
        return no(QStringLiteral("the timecode counts %1 frames per second at a rate of %2").arg(framesPerSecond).arg(fps));
    return probeTimecodeLabel(value, fps, flags & 0x1, flags & 0x2, why);
}

QtStreamReport readQtStreams(ByteReader &r, const AtomDict &tree)
{
    try {
        return read(r, tree);
    } catch (const Deferral &d) {
        QtStreamReport out;
        out.deferral = d.why;
        return out;
    } catch (const Error &e) {
        QtStreamReport out;
        out.deferral = QStringLiteral("damaged movie atom: ") + e.reason();
        return out;
    }
}

} // namespace k64
