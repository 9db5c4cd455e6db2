#pragma once
// A small QuickTime atom writer for the layouts ffmpeg does not make: trailing
// bytes, 64-bit and zero-size mdat, user data types starting with 0xA9, a kept
// backup movie, version-1 headers, colour atoms at any alignment, and sparse
// files with the movie beyond 4 GiB.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

namespace k64::test {

QByteArray be16(uint16_t v);
QByteArray be32(uint32_t v);
QByteArray be64(uint64_t v);

// An atom with a 32-bit size field.
QByteArray atom(const QByteArray &type, const QByteArray &body = {});
// An atom whose 32-bit size field is 1, followed by the 64-bit size.
QByteArray atom64(const QByteArray &type, const QByteArray &body = {});
// An atom with version and flags in front of its body.
QByteArray fullAtom(const QByteArray &type, int version, uint32_t flags, const QByteArray &body);

QByteArray ftyp(const QByteArray &brand = "qt  ");
QByteArray colrNclc(uint16_t primaries, uint16_t transfer, uint16_t matrix, const QByteArray &kind = "nclc");
QByteArray gamaAtom(uint32_t value);

struct TrackSpec {
    QByteArray handler = "vide";   // "vide", "soun", "tmcd"
    int version = 0;               // version of tkhd and mdhd
    uint32_t trackId = 1;
    uint64_t duration = 250;       // tkhd, movie timescale
    uint32_t timescale = 25;       // mdhd
    uint64_t mediaDuration = 250;  // mdhd
    QByteArray format;             // first sample entry; default by handler (avc1, sowt, tmcd)
    QByteArray entryExtras;        // bytes after the fixed part of a video sample entry (colr, gama ...)
    bool withHdlr = true, withTkhd = true, withStts = true, withStsd = true;
};

QByteArray mvhd(int version = 0, uint32_t timescale = 1000, uint64_t duration = 10000);
QByteArray trak(const TrackSpec &t);
// A movie atom: mvhd, the tracks in order, then `extra` children (udta ...).
QByteArray moov(const QVector<TrackSpec> &tracks, int mvhdVersion = 0, const QByteArray &extra = {});

// The usual camera layout ftyp, wide, mdat (`payload` bytes), moov.
struct MovieBytes {
    QByteArray bytes;
    int64_t mdatPos = 0;
    int64_t moovPos = 0;
    int64_t moovEnd = 0;
};
MovieBytes plainMovie(const QVector<TrackSpec> &tracks, int payload = 64);
// Video (ID 1), sound (ID 2) and timecode (ID 3), in that order.
QVector<TrackSpec> videoSoundTimecode();

// Writes ftyp, a 64-bit mdat whose payload is `mdatPayload` bytes (a hole:
// nothing is written there) and a moov after it. Returns the moov position.
int64_t writeSparseMovie(const QString &path, int64_t mdatPayload, const QVector<TrackSpec> &tracks = {TrackSpec{}});

} // namespace k64::test
