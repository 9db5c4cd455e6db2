/*
 * Builds QuickTime atoms as byte arrays for tests. Big-endian integer helpers feed atom and
 * fullAtom, which every larger builder wraps around nested bodies. trak assembles one track from a
 * TrackSpec, and moov joins mvhd with the tracks. plainMovie and writeSparseMovie lay out a whole
 * file and report where its atoms start. Every size is computed from the body it covers, so bodies
 * of any length get matching headers.
 */
#include "atoms.h"

#include <QFile>
#include <stdexcept>

namespace k64::test {

QByteArray be16(uint16_t v)
{
    // Most significant byte first: 0x1234 gives 0x12 then 0x34.
    QByteArray b(2, '\0');
    b[0] = char(v >> 8);
    b[1] = char(v);
    return b;
}

// Each wider value is split into halves, high half first, and built from the narrower helper.
QByteArray be32(uint32_t v) { return be16(uint16_t(v >> 16)) + be16(uint16_t(v)); }
QByteArray be64(uint64_t v) { return be32(uint32_t(v >> 32)) + be32(uint32_t(v)); }

// The size counts the 8-byte header as well: an empty body gives 8. The type is cut to at most
// four bytes.
QByteArray atom(const QByteArray &type, const QByteArray &body) { return be32(uint32_t(8 + body.size())) + type.left(4) + body; }

QByteArray atom64(const QByteArray &type, const QByteArray &body)
{
    // A size field of 1 marks the extended form. The 64-bit size counts the 16-byte header, so a
    // 10-byte body gives 26.
    return be32(1) + type.left(4) + be64(uint64_t(16 + body.size())) + body;
}

QByteArray fullAtom(const QByteArray &type, int version, uint32_t flags, const QByteArray &body)
{
    // The version takes the top byte and the flags the low 24 bits: version 1 with flags 0xf gives
    // 0x0100000F.
    return atom(type, be32((uint32_t(version) << 24) | (flags & 0xffffff)) + body);
}

// Major brand, minor version 0x200, then the same brand again as the only compatible brand.
QByteArray ftyp(const QByteArray &brand) { return atom("ftyp", brand + be32(0x200) + brand); }

QByteArray colrNclc(uint16_t p, uint16_t t, uint16_t m, const QByteArray &kind)
{
    return atom("colr", kind + be16(p) + be16(t) + be16(m));
}

QByteArray gamaAtom(uint32_t value) { return atom("gama", be32(value)); }

static QByteArray matrix()
{
    // Identity matrix: 0x10000 is 1.0 in the 16.16 entries, and 0x40000000 is 1.0 in the 2.30
    // entry of the last column.
    return be32(0x10000) + be32(0) + be32(0) + be32(0) + be32(0x10000) + be32(0) + be32(0) + be32(0) + be32(0x40000000);
}

QByteArray mvhd(int version, uint32_t timescale, uint64_t duration)
{
    QByteArray b;
    // Version 1 widens the creation time, modification time and duration to 64 bits; version 0
    // keeps only the low 32 bits of the duration.
    if (version == 1)
        b = be64(0) + be64(0) + be32(timescale) + be64(duration);
    else
        b = be32(0) + be32(0) + be32(timescale) + be32(uint32_t(duration));
    // Rate 1.0, volume 1.0, ten reserved bytes, the matrix, 24 zero bytes, then next track ID 2.
    b += be32(0x10000) + be16(0x100) + QByteArray(10, '\0') + matrix() + QByteArray(24, '\0') + be32(2);
    return fullAtom("mvhd", version, 0, b);
}

static QByteArray sampleEntry(const TrackSpec &t)
{
    QByteArray fmt = t.format;
    // An empty format falls back by handler: avc1 for video, sowt for sound, tmcd for every other
    // handler.
    if (fmt.isEmpty())
        fmt = t.handler == "vide" ? QByteArray("avc1") : t.handler == "soun" ? QByteArray("sowt") : QByteArray("tmcd");
    // Six reserved bytes, then data reference index 1.
    QByteArray body = QByteArray(6, '\0') + be16(1);
    if (t.handler == "vide") {
        // Version, revision, vendor, quality values, 64×36 pixels, 72 dpi in 16.16, one frame per
        // sample, a blank name, depth 24, then colour table -1.
        body += be16(0) + be16(0) + QByteArray("FFMP") + be32(0) + be32(512) + be16(64) + be16(36) + be32(0x480000) +
                be32(0x480000) + be32(0) + be16(1) + QByteArray(32, '\0') + be16(24) + be16(0xffff);
        // Extras such as colr or gama land after the fixed fields, inside this sample entry.
        body += t.entryExtras;
    } else if (t.handler == "soun") {
        // Sound entry: one channel of 16 bits at 48000 Hz, the rate in 16.16.
        body += be16(0) + be16(0) + be32(0) + be16(1) + be16(16) + be16(0) + be16(0) + be32(48000u << 16);
    } else {
        body += be32(0) + be32(0) + be32(25) + QByteArray(1, char(25)) + QByteArray(1, '\0');
    }
    return atom(fmt, body);
}

QByteArray trak(const TrackSpec &t)
{
    QByteArray tkhdBody;
    if (t.version == 1)
        tkhdBody = be64(0) + be64(0) + be32(t.trackId) + be32(0) + be64(t.duration);
    else
        tkhdBody = be32(0) + be32(0) + be32(t.trackId) + be32(0) + be32(uint32_t(t.duration));
    // Volume 1.0 (0x100 in 8.8) only for sound; width and height 64×36 in 16.16 only for video.
    tkhdBody += QByteArray(8, '\0') + be16(0) + be16(0) + be16(t.handler == "soun" ? 0x100 : 0) + be16(0) + matrix() +
                be32(t.handler == "vide" ? 64u << 16 : 0) + be32(t.handler == "vide" ? 36u << 16 : 0);
    QByteArray mdhdBody;
    if (t.version == 1)
        mdhdBody = be64(0) + be64(0) + be32(t.timescale) + be64(t.mediaDuration);
    else
        mdhdBody = be32(0) + be32(0) + be32(t.timescale) + be32(uint32_t(t.mediaDuration));
    mdhdBody += be16(0x55c4) + be16(0);

    QByteArray stbl;
    // Each with* flag left false drops its atom, for tests of tracks that lack it.
    if (t.withStsd)
        stbl += fullAtom("stsd", 0, 0, be32(1) + sampleEntry(t));
    if (t.withStts)
        stbl += fullAtom("stts", 0, 0, be32(1) + be32(uint32_t(t.mediaDuration)) + be32(1));
    stbl += fullAtom("stsc", 0, 0, be32(1) + be32(1) + be32(1) + be32(1));
    // Every sample is 4 bytes, and there is one sample.
    stbl += fullAtom("stsz", 0, 0, be32(4) + be32(1));
    stbl += fullAtom("stco", 0, 0, be32(1) + be32(0));
    QByteArray minf;
    if (t.handler == "vide")
        minf += fullAtom("vmhd", 0, 1, QByteArray(8, '\0'));
    else if (t.handler == "soun")
        minf += fullAtom("smhd", 0, 0, QByteArray(4, '\0'));
    else
        minf += atom("gmhd", fullAtom("gmin", 0, 0, QByteArray(12, '\0')) +
                                 atom("tmcd", fullAtom("tcmi", 0, 0, QByteArray(20, '\0'))));
    minf += atom("stbl", stbl);
    QByteArray mdia = fullAtom("mdhd", t.version, 0, mdhdBody);
    if (t.withHdlr)
        mdia += fullAtom("hdlr", 0, 0, QByteArray("mhlr") + t.handler.left(4) + QByteArray(12, '\0') + QByteArray(1, '\0'));
    mdia += atom("minf", minf);
    QByteArray body;
    if (t.withTkhd)
        body += fullAtom("tkhd", t.version, 0xf, tkhdBody);
    // One edit covering the track's duration from media time 0 at rate 1.0.
    body += atom("edts", fullAtom("elst", 0, 0, be32(1) + be32(uint32_t(t.duration)) + be32(0) + be32(0x10000)));
    body += atom("mdia", mdia);
    return atom("trak", body);
}

QByteArray moov(const QVector<TrackSpec> &tracks, int mvhdVersion, const QByteArray &extra)
{
    QByteArray body = mvhd(mvhdVersion);
    for (const TrackSpec &t : tracks)
        body += trak(t);
    body += extra;
    return atom("moov", body);
}

MovieBytes plainMovie(const QVector<TrackSpec> &tracks, int payload)
{
    MovieBytes m;
    m.bytes = ftyp() + atom("wide");
    // Each position is taken before its atom is appended, so it is the offset of that atom's
    // header.
    m.mdatPos = m.bytes.size();
    m.bytes += atom("mdat", QByteArray(payload, '\x11'));
    m.moovPos = m.bytes.size();
    m.bytes += moov(tracks);
    m.moovEnd = m.bytes.size();
    return m;
}

QVector<TrackSpec> videoSoundTimecode()
{
    TrackSpec v;
    TrackSpec s;
    s.handler = "soun";
    s.trackId = 2;
    s.timescale = 48000;
    s.mediaDuration = 480000;
    TrackSpec t;
    t.handler = "tmcd";
    t.trackId = 3;
    t.mediaDuration = 1;
    return {v, s, t};
}

int64_t writeSparseMovie(const QString &path, int64_t mdatPayload, const QVector<TrackSpec> &tracks)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // ftyp is 20 bytes and the 64-bit mdat header 16, so the head is 36 bytes long. The mdat size
    // counts those 16 header bytes plus the payload.
    const QByteArray head = ftyp() + be32(1) + QByteArray("mdat") + be64(uint64_t(16 + mdatPayload));
    f.write(head);
    const int64_t moovPos = head.size() + mdatPayload;
    // Seeking past the end leaves the payload unwritten; it reads back as zeros. With a 5 GiB
    // payload the moov starts at 5 GiB plus 36.
    if (!f.seek(moovPos) || f.write(moov(tracks)) <= 0)
        throw std::runtime_error("cannot write the movie atom of " + path.toStdString());
    f.close();
    return moovPos;
}

} // namespace k64::test
