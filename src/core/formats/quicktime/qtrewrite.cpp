#include "qtrewrite.h"

#include "io/safewrite.h"
#include "io/plannedchange.h"
#include "formats/quicktime/speedcolour.h"
#include "formats/quicktime/tracks.h"
#include "timecode/timecode.h"

#include <QSet>
#include <limits>

namespace k64 {

namespace {

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
// A timecode track is a few hundred bytes; anything far larger is not one.
constexpr int64_t kMaxTemplateTrack = 1 << 20;
// The sample tables of a day-long clip stay far below this; a movie atom that
// claims more is damaged, and copying it would pull media data into memory.
constexpr int64_t kMaxMovieAtom = int64_t(512) << 20;

QByteArray be32(uint32_t v) { return encodeU32(v, Endian::Big); }

// The template's timecode track in memory, with the offsets of the fields the
// change patches, relative to the track's first byte.
struct TimecodeTrack {
    QByteArray bytes;
    int64_t base = 0; // position of the track in the template
    HeaderLayout tkhd, mdhd;
    int64_t elst = 0, mdia = 0, minf = 0, stbl = 0, stts = 0, stco = 0;
    int elstWidth = 4; // 8 in a version 1 edit list
    bool mdiaLast = false, minfLast = false, stblLast = false;
};

int64_t rel(const TimecodeTrack &t, int64_t absolute) { return absolute - t.base; }

// Puts `value` into a field of `bytes` that is `width` bytes wide, refusing a
// value that the field cannot hold rather than storing it cut.
void putField(QByteArray &bytes, int64_t pos, int width, uint64_t value, const QString &clip, const QString &what)
{
    if (width == 4 && value > kMax32)
        throw Error(clip, QStringLiteral("the %1 (%2) does not fit in the template's 32-bit field").arg(what).arg(value));
    putBytes(bytes, pos, width == 8 ? encodeU64(value, Endian::Big) : be32(uint32_t(value)));
}

TimecodeTrack cutTimecodeTrack(const TemplateFile &tm, const QString &clip)
{
    const QString why = tm.diagnostic.isEmpty() ? QString() : QStringLiteral(" (") + tm.diagnostic + QLatin1Char(')');
    if (tm.path.isEmpty())
        throw Error(clip, QStringLiteral("ffmpeg made no template movie") + why);
    FileSource src(tm.path);
    QtMovie m;
    try {
        m = readQtMovie(src);
    } catch (const Error &e) {
        throw Error(clip, QStringLiteral("the template movie made by ffmpeg cannot be read: ") + e.reason() + why);
    }
    const QStringList tc = m.tracks.trackdict.tracksWith(QStringLiteral("tmcd"));
    if (tc.isEmpty())
        throw Error(clip, QStringLiteral("the template movie made by ffmpeg has no timecode track") + why);
    const Atom &moov = *m.tree().find(QStringLiteral("moov"));
    const Atom &trak = *moov.child(tc.first());
    auto need = [&](const QString &path) -> const Atom & {
        const Atom *a = trak.find(path);
        if (!a)
            throw Error(clip, QStringLiteral("the timecode track of the template movie made by ffmpeg has no %1").arg(path));
        return *a;
    };
    if (trak.size > kMaxTemplateTrack)
        throw Error(clip, QStringLiteral("the timecode track of the template movie is implausibly large (%1 bytes)").arg(trak.size));

    ByteReader r(src);
    TimecodeTrack t;
    t.base = trak.position;
    t.bytes = r.bytes(trak.position, trak.size);
    const Atom &tkhd = need(QStringLiteral("tkhd"));
    const Atom &mdia = need(QStringLiteral("mdia"));
    const Atom &minf = need(QStringLiteral("mdia/minf"));
    const Atom &stbl = need(QStringLiteral("mdia/minf/stbl"));
    t.tkhd = headerLayout(r, tkhd);
    t.mdhd = headerLayout(r, need(QStringLiteral("mdia/mdhd")));
    t.elst = rel(t, need(QStringLiteral("edts/elst")).position);
    t.elstWidth = r.u8(trak.position + t.elst + 8) == 1 ? 8 : 4;
    t.mdia = rel(t, mdia.position);
    t.minf = rel(t, minf.position);
    t.stbl = rel(t, stbl.position);
    t.stts = rel(t, need(QStringLiteral("mdia/minf/stbl/stts")).position);
    t.stco = rel(t, need(QStringLiteral("mdia/minf/stbl/stco")).position);
    // A box can be added at the track's end only if it then ends stbl, minf and mdia too.
    t.mdiaLast = mdia.end() == trak.end();
    t.minfLast = minf.end() == mdia.end();
    t.stblLast = stbl.end() == minf.end();
    r.require(trak.position + t.stco + 20, 0, "chunk offset");
    r.require(trak.position + t.stts + 24, 0, "time-to-sample entry");
    r.require(trak.position + t.elst + 16 + t.elstWidth, 0, "edit list entry");
    return t;
}

} // namespace

QtMovie readQtMovie(ByteSource &src)
{
    QtMovie m;
    m.parsed = parsemmov(src);
    ByteReader r(src);
    m.tracks = analyseTracks(r, m.parsed.atomdict);
    return m;
}

void rewriteMovie(const MovieRewrite &change, const Notice &notice)
{
    const QString P = change.path;
    const QString name = change.path;
    const int64_t frameNumber = change.frameNumber;

    // Opened before the read: the commit refuses a file whose length changed since.
    FileTransaction tx = FileTransaction::open(P, notice);
    // The clip as it is on disk now, whatever the record saw when it was loaded.
    FileSource src(P);
    const QtMovie clipMovie = readQtMovie(src);
    const AtomDict &tree = clipMovie.tree();
    const QtTracks &tracks = clipMovie.tracks;
    const Atom &moov = tree.require(QStringLiteral("moov"), P);
    if (moov.size > kMaxMovieAtom)
        throw FormatError(name, QStringLiteral("the movie atom claims %1 bytes, more than any movie header holds").arg(moov.size));
    for (const Atom &child : moov.atoms)
        if (child.position < moov.position || child.end() > moov.end())
            throw FormatError(name, QStringLiteral("the atom %1 runs past the end of the movie atom").arg(child.name));

    TimecodeTrack T = cutTimecodeTrack(change.makeTemplate(), name);

    // The timecode track spans the whole video media, in the video's timescale.
    putField(T.bytes, T.elst + 16, T.elstWidth, uint64_t(tracks.trackduraton), name, QStringLiteral("track duration"));
    putField(T.bytes, rel(T, T.tkhd.durationPos), T.tkhd.durationBytes, uint64_t(tracks.trackduraton), name, QStringLiteral("track duration"));
    putField(T.bytes, rel(T, T.mdhd.timescalePos), 4, uint64_t(tracks.vidtimescale), name, QStringLiteral("video timescale"));
    putField(T.bytes, rel(T, T.mdhd.durationPos), T.mdhd.durationBytes, uint64_t(tracks.vidduration), name, QStringLiteral("video duration"));
    putField(T.bytes, T.stts + 20, 4, uint64_t(tracks.vidduration), name, QStringLiteral("video duration"));

    // Where the new data goes: over the newest movie when an earlier change
    // already kept the original one, else after everything.
    const int64_t length = clipMovie.parsed.lastatomend > 0 ? clipMovie.parsed.lastatomend : src.size();
    const bool inPlace = moov.end() > length - 7 && !tracks.hasbackup.isEmpty();
    const int64_t start = inPlace ? moov.position : length;
    const int64_t frameAt = start + 16; // after wide and the mdat header

    if (uint64_t(frameAt) > kMax32) {
        if (!T.mdiaLast || !T.minfLast || !T.stblLast)
            throw Error(name, QStringLiteral("the timecode track of the template movie does not end with its sample table, "
                                             "so it cannot take a 64-bit chunk offset"));
        QByteArray co64 = be32(24) + QByteArray("co64") + be32(0) + be32(1) + encodeU64(uint64_t(frameAt), Endian::Big);
        T.bytes += co64;
        for (int64_t at : {T.mdia, T.minf, T.stbl})
            putBytes(T.bytes, at, be32(getU32(T.bytes, at, Endian::Big) + 24));
        putBytes(T.bytes, 0, be32(uint32_t(T.bytes.size())));
        putBytes(T.bytes, T.stco + 4, QByteArray("free"));
    } else {
        putBytes(T.bytes, T.stco + 16, be32(uint32_t(frameAt)));
    }

    // The new movie: the clip's own children in their order, minus its old
    // timecode tracks and (when asked) its deselected tracks, with every kept
    // track flagged enabled or not, then the new timecode track.
    const QStringList enabled = getEnabledTracks(tracks.trackdict, change.patchlist).enabled;
    const QStringList oldTimecode = tracks.trackdict.tracksWith(QStringLiteral("tmcd"));
    const bool removeDeselected = change.removeDeselected;
    ByteReader r(src);
    QByteArray body;
    QSet<uint32_t> ids;
    for (const Atom &child : moov.atoms) {
        if (oldTimecode.contains(child.name))
            continue;
        QByteArray bytes;
        if (child.name.contains(QLatin1String("trak"))) {
            const bool on = enabled.contains(child.name);
            if (removeDeselected && !on)
                continue;
            const Atom *tkhd = child.child(QStringLiteral("tkhd"));
            if (!tkhd)
                throw Error(name, QStringLiteral("the track %1 has no track header (tkhd)").arg(child.name));
            const HeaderLayout l = headerLayout(r, *tkhd);
            ids.insert(r.u32be(l.trackIdPos));
            bytes = r.bytes(child.position, child.size);
            if (tkhd->position + 12 > child.end())
                throw FormatError(name, QStringLiteral("the track header of %1 is too short").arg(child.name));
            bytes[int(tkhd->position - child.position + 11)] = char(on ? 3 : 0);
        } else {
            bytes = r.bytes(child.position, child.size);
        }
        body += bytes;
    }
    uint32_t newId = 1;
    while (ids.contains(newId))
        ++newId;
    putBytes(T.bytes, rel(T, T.tkhd.trackIdPos), be32(newId));
    body += T.bytes;
    if (uint64_t(body.size()) + 8 > kMax32)
        throw Error(name, QStringLiteral("the new movie atom would be larger than 4 GiB"));

    QByteArray data = be32(8) + QByteArray("wide") + be32(12) + QByteArray("mdat") + be32(uint32_t(frameNumber)) +
                      be32(uint32_t(body.size() + 8)) + QByteArray("moov") + body;

    // The whole change, planned in memory.
    PlannedChange plan(src, tx);
    if (clipMovie.parsed.lastatomend > 0)
        plan.resize(clipMovie.parsed.lastatomend);
    for (int64_t pos : clipMovie.parsed.fixKestranabug)
        plan.write(pos, be32(12));
    if (const Atom *meta = tree.root.child(QStringLiteral("meta")))
        plan.write(meta->position + 4, QByteArray("atem"));
    if (inPlace) {
        plan.write(start, data);
        if (start + data.size() < plan.size())
            plan.resize(start + data.size());
    } else {
        plan.write(moov.position + 4, QByteArray("free"));
        plan.write(start, data);
    }

    // Colour and speed act on the changed file as a fresh read would see it.
    QtMovie changed;
    try {
        changed = readQtMovie(plan);
    } catch (const Error &e) {
        throw Error(name, QStringLiteral("the changed movie would not read back (") + e.reason() + QStringLiteral("); nothing was written"));
    }
    patchColour(plan, changed.tree(), changed.tracks, change.colour);
    if (change.speed)
        patchSpeed(plan, changed.tree(), changed.tracks, *change.speed, name);

    tx.commit();
}

} // namespace k64
