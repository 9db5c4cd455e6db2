#include "qtrewrite.h"

#include "formats/quicktime/boxtree.h"
#include "formats/quicktime/moviesource.h"
#include "formats/quicktime/tmcdtracks.h"
#include "formats/quicktime/tracks.h"
#include "io/plannedchange.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <limits>

namespace k64 {

namespace {

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
// The sample tables of a day-long clip stay far below this; a movie atom that
// claims more is damaged, and copying it would pull media data into memory.
constexpr int64_t kMaxMovieAtom = int64_t(512) << 20;

QByteArray be32(uint32_t v) { return encodeU32(v, Endian::Big); }

// Where the chunks of a track lie: [offset, offset + bytes) for every chunk of
// its chunk-offset table, the bytes summed from its sample-to-chunk and sample
// size tables. When those tables do not add up, a chunk counts as its first
// byte only, so a damaged table never hides where media starts.
struct Extent {
    uint64_t begin = 0, end = 0;
};

std::vector<Extent> chunkExtents(const Box &trak)
{
    std::vector<Extent> out;
    const Box *stbl = trak.find("mdia/minf/stbl");
    if (!stbl)
        return out;
    const Box *stco = stbl->child("stco");
    const Box *co64 = stbl->child("co64");
    const Box *table = co64 ? co64 : stco;
    if (!table || table->container || table->data.size() < 8)
        return out;
    const int width = co64 ? 8 : 4;
    const QByteArray &t = table->data;
    const uint64_t count = std::min<uint64_t>(getU32(t, 4, Endian::Big), uint64_t(t.size() - 8) / width);
    out.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = readField(t, int(8 + i * width), width);
        out.push_back({at, at + 1});
    }

    // Bytes per chunk from the sample tables, when they are complete.
    const Box *stsc = stbl->child("stsc");
    const Box *stsz = stbl->child("stsz");
    if (!stsc || stsc->container || stsc->data.size() < 8 || !stsz || stsz->container || stsz->data.size() < 12)
        return out;
    const QByteArray &sc = stsc->data, &sz = stsz->data;
    const uint64_t runs = getU32(sc, 4, Endian::Big);
    if (runs == 0 || uint64_t(sc.size()) < 8 + runs * 12)
        return out;
    const uint64_t uniform = getU32(sz, 4, Endian::Big);
    const uint64_t samples = getU32(sz, 8, Endian::Big);
    if (uniform == 0 && uint64_t(sz.size()) < 12 + samples * 4)
        return out;
    uint64_t sample = 0;
    std::vector<Extent> sized = out;
    for (uint64_t r = 0; r < runs; ++r) {
        const uint64_t first = getU32(sc, int(8 + r * 12), Endian::Big);
        const uint64_t per = getU32(sc, int(8 + r * 12 + 4), Endian::Big);
        const uint64_t last = r + 1 < runs ? getU32(sc, int(8 + (r + 1) * 12), Endian::Big) - 1 : count;
        if (first == 0 || last > count || first > last + 1)
            return out;
        for (uint64_t c = first; c <= last; ++c) {
            if (per > samples - std::min(sample, samples))
                return out;
            uint64_t bytes = 0;
            if (uniform)
                bytes = uniform * per;
            else
                for (uint64_t k = 0; k < per; ++k)
                    bytes += getU32(sz, int(12 + (sample + k) * 4), Endian::Big);
            sample += per;
            sized[c - 1].end = sized[c - 1].begin + bytes;
        }
    }
    return sized;
}

uint32_t trackIdOf(const Box &trak, const QString &file)
{
    const Box *tkhd = trak.child("tkhd");
    if (!tkhd)
        throw Error(file, Reason::translate("k64::QuickTime", "a track has no track header (tkhd)"));
    const HeaderFields f = headerFields(*tkhd, file);
    return uint32_t(readField(tkhd->data, f.trackId, 4));
}

// Drops the references to `gone` tracks; a video track then refers to the new
// timecode track, and only to it, for its timecode.
void mendReferences(Box &trak, const QSet<uint32_t> &gone, bool video, uint32_t timecodeId)
{
    Box *tref = trak.child("tref");
    if (tref && !tref->container) {
        // A reference list that does not parse is left as it is.
        if (!video)
            return;
        trak.children.erase(std::remove_if(trak.children.begin(), trak.children.end(), [](const Box &b) { return b.type == "tref"; }),
                            trak.children.end());
        tref = nullptr;
    }
    if (tref) {
        for (Box &kind : tref->children) {
            if (kind.container)
                continue;
            QByteArray kept;
            for (int i = 0; i + 4 <= kind.data.size(); i += 4) {
                const uint32_t id = getU32(kind.data, i, Endian::Big);
                if (!gone.contains(id))
                    kept += be32(id);
            }
            kind.data = kept;
        }
        auto &kids = tref->children;
        kids.erase(std::remove_if(kids.begin(), kids.end(), [&](const Box &b) { return !b.container && (b.data.isEmpty() || (video && b.type == "tmcd")); }),
                   kids.end());
    }
    if (video) {
        if (!tref) {
            Box fresh;
            fresh.type = "tref";
            fresh.container = true;
            // After the header and edits, before the media, as QuickTime orders a track.
            auto at = std::find_if(trak.children.begin(), trak.children.end(), [](const Box &b) { return b.type == "mdia"; });
            tref = &*trak.children.insert(at, fresh);
        }
        tref->children.push_back(Box::leaf("tmcd", be32(timecodeId)));
    }
    if (tref && tref->children.empty())
        trak.children.erase(std::remove_if(trak.children.begin(), trak.children.end(), [](const Box &b) { return b.type == "tref"; }),
                            trak.children.end());
}

// A movie-level metadata item named "timecode" (as ffmpeg writes with
// use_metadata_tags) is a second copy of the start timecode: it gets the new label.
void rewriteTimecodeItem(Box &meta, const QString &label)
{
    const Box *hdlr = meta.child("hdlr");
    const Box *keys = meta.child("keys");
    Box *ilst = meta.child("ilst");
    if (!hdlr || hdlr->container || hdlr->data.mid(8, 4) != "mdta" || !keys || keys->container || !ilst || !ilst->container)
        return;
    const QByteArray &k = keys->data;
    if (k.size() < 8)
        return;
    const uint32_t count = getU32(k, 4, Endian::Big);
    int at = 8;
    for (uint32_t i = 1; i <= count && at + 8 <= k.size(); ++i) {
        const uint32_t size = getU32(k, at, Endian::Big);
        if (size < 8 || at + int64_t(size) > k.size())
            return;
        const QByteArray name = k.mid(at + 8, int(size) - 8);
        at += int(size);
        if (name != "timecode")
            continue;
        for (Box &item : ilst->children) {
            if (item.type != be32(i) || !item.container)
                continue;
            for (Box &data : item.children)
                if (data.type == "data" && !data.container && data.data.size() >= 8)
                    data.data = be32(1) + data.data.mid(4, 4) + label.toUtf8(); // UTF-8 text
        }
    }
}

// Whether the movie's metadata names a timecode of its own (a keyed item
// "timecode", or a top-level meta), which only the whole new movie rewrites.
bool timecodeItemOutsideTracks(ByteReader &r, const AtomDict &tree, const Atom &moov)
{
    if (tree.root.child(QStringLiteral("meta")))
        return true;
    for (const Atom &a : moov.atoms) {
        if (!a.name.startsWith(QLatin1String("meta")) && !a.name.startsWith(QLatin1String("udta")))
            continue;
        if (a.size > (int64_t(1) << 20))
            return true;
        if (r.bytes(a.position, a.size).contains("timecode"))
            return true;
    }
    return false;
}

// The writes of a change that fits the bytes the movie already has: each
// timecode track's one sample, its reel name when the new one is as long as
// the old, and the enabled flags of video and sound tracks. Nothing (the whole
// movie is then written anew) when anything else must change: a track to add,
// drop or retime, colour, a timecode item elsewhere, trailing data to cut, a
// single track at another rate than the new start's or named by no video.
std::optional<std::vector<std::pair<int64_t, QByteArray>>> inPlaceWrites(const MovieRewrite &change, ByteReader &r, const QtMovie &m,
                                                                         const QVector<TimecodeTrackEntry> &tc,
                                                                         const QVector<StartTimecode> &starts)
{
    const AtomDict &tree = m.tree();
    const Atom *moov = tree.find(QStringLiteral("moov"));
    if (!moov || change.speed || tc.isEmpty() || m.parsed.lastatomend > 0 || !m.parsed.fixKestranabug.isEmpty())
        return std::nullopt;
    for (const std::optional<QString> &c : change.colour)
        if (c)
            return std::nullopt;
    std::vector<std::pair<int64_t, QByteArray>> writes;

    // Track flags, as the whole rewrite sets them.
    const QStringList enabled = getEnabledTracks(m.tracks.trackdict, change.patchlist).enabled;
    for (const TrackDict::Entry &e : m.tracks.trackdict) {
        if (e.handler != QLatin1String("vide") && e.handler != QLatin1String("soun"))
            continue;
        const bool on = enabled.contains(e.track);
        if (!on && change.removeDeselected)
            return std::nullopt;
        const Atom *trak = moov->child(e.track);
        const Atom *tkhd = trak ? trak->child(QStringLiteral("tkhd")) : nullptr;
        if (!tkhd || tkhd->size < 12)
            return std::nullopt;
        const char want = char(on ? 3 : 0);
        if (char(r.u8(tkhd->position + 11)) != want)
            writes.push_back({tkhd->position + 11, QByteArray(1, want)});
    }
    // Tracks that follow no choice (handler unread) would be flagged too.
    for (const Atom &a : moov->atoms)
        if (a.name.startsWith(QLatin1String("trak")) && m.tracks.trackdict.value(a.name).isEmpty())
            return std::nullopt;

    const bool newStart = !change.keepStart;
    if (newStart) {
        if (timecodeItemOutsideTracks(r, tree, *moov))
            return std::nullopt;
        if (tc.size() == 1) {
            // One track takes the start at the change's rate, as a new one would.
            const bool hasVideo = !m.tracks.trackdict.tracksWith(QStringLiteral("vide")).isEmpty();
            try {
                if (!sameCounting(trackRate(tc[0], r.name()), change.start.rate) || (hasVideo && tc[0].namedBy.isEmpty()))
                    return std::nullopt;
            } catch (const Error &) {
                return std::nullopt;
            }
        }
    }
    const QByteArray reel = change.reel.toUtf8();
    QSet<int64_t> samplesAt;
    for (int i = 0; i < tc.size(); ++i) {
        const TimecodeTrackEntry &t = tc[i];
        if (!t.problem.isEmpty())
            return std::nullopt;
        // Two tracks reading one sample cannot each take their own start there.
        if (newStart && t.samplePos && samplesAt.contains(*t.samplePos))
            return std::nullopt;
        if (t.samplePos)
            samplesAt.insert(*t.samplePos);
        if (newStart) {
            if (!t.samplePos)
                return std::nullopt;
            const uint32_t frame = tc.size() == 1 ? change.start.frameNumber : starts.value(i).frameNumber;
            if (frame != t.sample)
                writes.push_back({*t.samplePos, timecodeSample(frame)});
        }
        if (!reel.isEmpty()) {
            if (t.namePos < 0 || t.nameLength != reel.size() || t.nameSize != 12 + reel.size())
                return std::nullopt;
            if (r.bytes(t.namePos + 12, reel.size()) != reel || r.u16be(t.namePos + 10) != 0)
                writes.push_back({t.namePos + 8, reelNameBody(reel)});
        }
    }
    return writes;
}

// A kept timecode track takes its new start in one sample at `offset`: the
// sample tables state one 4-byte sample spanning the track's media time.
void pointTrackAt(Box &trak, uint64_t offset, const QString &where, const QString &file)
{
    Box *stbl = trak.find("mdia/minf/stbl");
    if (!stbl || !stbl->container)
        throw FormatError(file, Reason::translate("k64::QuickTime", "%1 has no sample table").arg(where));
    uint64_t total = 0;
    if (const Box *stts = stbl->child("stts"); stts && !stts->container && stts->data.size() >= 8) {
        const QByteArray &d = stts->data;
        const uint64_t n = std::min<uint64_t>(getU32(d, 4, Endian::Big), uint64_t(d.size() - 8) / 8);
        for (uint64_t i = 0; i < n; ++i)
            total += uint64_t(getU32(d, int(8 + i * 8), Endian::Big)) * getU32(d, int(12 + i * 8), Endian::Big);
    }
    if (total == 0 || total > kMax32)
        throw FormatError(file, Reason::translate("k64::QuickTime", "%1 states a media time that one sample cannot span (%2)").arg(where).arg(total));
    for (Box &b : stbl->children) {
        if (b.type == "stts")
            b.data = be32(0) + be32(1) + be32(1) + be32(uint32_t(total));
        else if (b.type == "stsc")
            b.data = be32(0) + be32(1) + be32(1) + be32(1) + be32(1);
        else if (b.type == "stsz")
            b.data = be32(0) + be32(4) + be32(1);
    }
    auto &kids = stbl->children;
    kids.erase(std::remove_if(kids.begin(), kids.end(), [](const Box &b) { return b.type == "stco" || b.type == "co64" || b.type == "stss"; }),
               kids.end());
    if (offset > kMax32)
        kids.push_back(Box::leaf("co64", be32(0) + be32(1) + encodeU64(offset, Endian::Big)));
    else
        kids.push_back(Box::leaf("stco", be32(0) + be32(1) + be32(uint32_t(offset))));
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
    MoviePlan plan = planMovieRewrite(change, notice);
    plan.tx.commit();
    if (notice)
        for (const QString &n : std::as_const(plan.notes))
            notice(n);
}

MoviePlan planMovieRewrite(const MovieRewrite &change, const Notice &notice)
{
    const QString name = change.path;

    // Locked before the read, and until the end: nobody else changes the file
    // between what is read here and what is written.
    FileTransaction tx = FileTransaction::open(name, notice);
    FileSource file(name);
    MovieHeaderSource src(file);
    const QtMovie clipMovie = readQtMovie(src);
    const AtomDict &tree = clipMovie.tree();
    const QtTracks &tracks = clipMovie.tracks;
    const Atom &moov = tree.require(QStringLiteral("moov"), name);
    if (tree.root.child(QStringLiteral("moof")) || moov.child(QStringLiteral("mvex")))
        throw FormatError(name, Reason::translate("k64::QuickTime", "fragmented movie: not supported"));
    if (moov.size > kMaxMovieAtom)
        throw FormatError(name, Reason::translate("k64::QuickTime", "the movie atom claims %1 bytes, more than any movie header holds").arg(moov.size));
    for (const Atom &child : moov.atoms)
        if (child.position < moov.position || child.end() > moov.end())
            throw FormatError(name, Reason::translate("k64::QuickTime", "the atom %1 runs past the end of the movie atom").arg(child.name));
    ByteReader r(src);

    // A kept start leaves every timecode track in place; only a movie that has
    // none needs the new one.
    const QVector<TimecodeTrackEntry> tcTracks = readTimecodeTracks(r, tree);
    const bool keepTracks = change.keepStart && !change.speed && !tracks.trackdict.tracksWith(QStringLiteral("tmcd")).isEmpty();
    if (!keepTracks && !change.startProblem.isEmpty())
        throw Error(name, change.startProblem);
    // Several timecode tracks (one per video track, or at other rates) stay
    // apart: each takes the new start at the rate its own entry states.
    const bool perTrack = !keepTracks && !change.speed && tcTracks.size() > 1;
    QStringList notes;
    QVector<StartTimecode> starts;
    if (perTrack) {
        starts = trackStarts(tcTracks, change.start, name, notes);
        const auto named = std::find_if(tcTracks.begin(), tcTracks.end(), [](const TimecodeTrackEntry &t) { return !t.namedBy.isEmpty(); });
        const TimecodeTrackEntry &first = named != tcTracks.end() ? *named : tcTracks.first();
        if (!sameCounting(trackRate(first, name), change.start.rate))
            notes.prepend(QCoreApplication::translate("k64::QuickTime", "%1: each of the movie's %2 timecode tracks counts the new start at its own rate, not at %3")
                              .arg(name, QString::number(tcTracks.size()), change.start.rate.text));
    }

    // What fits the bytes already there is written over them: a few bytes,
    // however long the movie.
    if (const auto writes = inPlaceWrites(change, r, clipMovie, tcTracks, starts)) {
        PlannedChange plan(src, tx);
        for (const auto &w : *writes)
            plan.write(w.first, w.second);
        return MoviePlan{std::move(tx), notes};
    }

    Box movie = parseBox(r.bytes(moov.position, moov.size), name);
    if (!movie.container)
        throw FormatError(name, Reason::translate("k64::QuickTime", "the children of the movie atom do not add up to its size"));

    // The tracks in file order, named as the atom tree names them (trak, trak1 ...).
    std::vector<int> trakAt;
    for (int i = 0; i < int(movie.children.size()); ++i)
        if (movie.children[i].type == "trak")
            trakAt.push_back(i);
    auto trackName = [](int n) { return n == 0 ? QStringLiteral("trak") : QStringLiteral("trak%1").arg(n); };

    // Nothing may cut into media: trailing data goes only when no chunk of any
    // track points into it.
    const int64_t lastatomend = clipMovie.parsed.lastatomend;
    const int64_t length = lastatomend > 0 ? lastatomend : src.size();
    if (lastatomend > 0) {
        for (int idx : trakAt)
            for (const Extent &e : chunkExtents(movie.children[idx]))
                if (e.end > uint64_t(lastatomend))
                    throw FormatError(name, Reason::translate("k64::QuickTime", "the data after the last atom (from byte %1) holds media that the tracks "
                                                           "point to (a chunk at byte %2), so it cannot be cut; nothing was changed")
                                                .arg(lastatomend)
                                                .arg(e.begin));
    }
    for (int64_t pos : clipMovie.parsed.mdatToEnd)
        if (uint64_t(src.size() - pos) > kMax32)
            throw FormatError(name, Reason::translate("k64::QuickTime", "the media atom at byte %1 runs to the end of the file and is larger than 4 GiB, "
                                                   "so its size cannot be written in place to make room after it")
                                        .arg(pos));

    // Which tracks stay, and how they are flagged. Only video and sound follow
    // the track choices; subtitles, captions, chapters and data keep theirs.
    const QStringList enabled = getEnabledTracks(tracks.trackdict, change.patchlist).enabled;
    QSet<uint32_t> gone, kept;
    std::vector<int> drop;
    for (int n = 0; n < int(trakAt.size()); ++n) {
        const QString key = trackName(n);
        Box &trak = movie.children[trakAt[n]];
        const QString handler = tracks.trackdict.value(key);
        const bool follows = handler.isEmpty() || handler == QLatin1String("vide") || handler == QLatin1String("soun");
        const bool on = enabled.contains(key);
        if ((keepTracks || perTrack) && handler == QLatin1String("tmcd") && !change.reel.isEmpty()) {
            Box *stsd = trak.find("mdia/minf/stbl/stsd");
            if (!stsd || stsd->container)
                throw FormatError(name, Reason::translate("k64::QuickTime", "the timecode track %1 has no sample description").arg(key));
            stsd->data = timecodeEntryWithReel(stsd->data, change.reel, name);
        }
        if ((handler == QLatin1String("tmcd") && !keepTracks && !perTrack) || (follows && change.removeDeselected && !on)) {
            try {
                gone.insert(trackIdOf(trak, name));
            } catch (const Error &) {
                // A dropped track without a readable ID leaves nothing to refer to.
            }
            drop.push_back(trakAt[n]);
            continue;
        }
        const uint32_t id = trackIdOf(trak, name);
        kept.insert(id);
        if (follows) {
            Box &tkhd = *trak.child("tkhd");
            tkhd.data[3] = char(on ? 3 : 0);
        }
    }
    gone.subtract(kept);
    uint32_t newId = 1;
    while (kept.contains(newId))
        ++newId;

    std::vector<MovieTrack> moved; // the kept tracks, in order, once dropped ones are gone
    {
        std::vector<Box> children;
        std::vector<QString> handlers;
        int n = 0;
        for (int i = 0; i < int(movie.children.size()); ++i) {
            const bool isTrak = movie.children[i].type == "trak";
            const QString handler = isTrak ? tracks.trackdict.value(trackName(n)) : QString();
            if (isTrak)
                ++n;
            if (std::find(drop.begin(), drop.end(), i) != drop.end())
                continue;
            children.push_back(std::move(movie.children[i]));
            handlers.push_back(isTrak ? (handler.isEmpty() ? QStringLiteral("?") : handler) : QString());
        }
        movie.children = std::move(children);
        for (int i = 0; i < int(movie.children.size()); ++i)
            if (!handlers[i].isEmpty())
                moved.push_back({&movie.children[i], handlers[i] == QLatin1String("?") ? QString() : handlers[i]});
    }
    const bool newTrack = !keepTracks && !perTrack;
    for (const MovieTrack &t : moved)
        if (newTrack || !gone.isEmpty())
            mendReferences(*t.trak, gone, newTrack && t.handler == QLatin1String("vide"), newId);

    Box *mvhd = movie.child("mvhd");
    if (!mvhd)
        throw FormatError(name, Reason::translate("k64::QuickTime", "the movie has no movie header (mvhd)"));
    const HeaderFields mv = headerFields(*mvhd, name);
    uint64_t movieTimescale = readField(mvhd->data, mv.timescale, 4);
    const uint64_t movieDuration = readField(mvhd->data, mv.duration, mv.durationBytes);

    // The timecode track's timing: over the video (or, without video, the
    // whole movie), at the new speed when one is set.
    const TimecodeRate &rate = change.start.rate;
    TimecodeTrackFields fields;
    fields.start = change.start;
    fields.trackId = newId;
    fields.reel = change.reel;
    const bool hasVideo = !tracks.trackdict.tracksWith(QStringLiteral("vide")).isEmpty();
    if (change.speed) {
        const Retiming timing = planRetiming(moved, *change.speed, name);
        retime(movie, moved, timing, name);
        movieTimescale = change.speed->timescale;
        fields.timescale = timecodeTimescale(rate, change.speed->timescale);
        fields.trackDuration = timing.duration;
        fields.mediaDuration = fields.timescale == change.speed->timescale
                                 ? timing.duration
                                 : uint64_t((unsigned __int128)timing.duration * fields.timescale / change.speed->timescale);
    } else if (!newTrack) {
        // No track is made.
    } else if (hasVideo && tracks.vidtimescale > 0) {
        fields.timescale = timecodeTimescale(rate, uint32_t(std::min<int64_t>(tracks.vidtimescale, kMax32)));
        fields.trackDuration = uint64_t(tracks.trackduraton);
        fields.mediaDuration = uint64_t((unsigned __int128)uint64_t(tracks.vidduration) * fields.timescale / uint64_t(tracks.vidtimescale));
    } else {
        if (movieTimescale == 0)
            throw FormatError(name, Reason::translate("k64::QuickTime", "the movie header has no timescale"));
        fields.timescale = timecodeTimescale(rate, 0);
        fields.trackDuration = movieDuration;
        fields.mediaDuration = uint64_t((unsigned __int128)movieDuration * fields.timescale / movieTimescale);
    }
    patchColour(moved, change.colour, name);

    // Every chunk of every kept track lies before the new data, which goes
    // after everything (the trailing data cut first).
    const int64_t start = length;
    fields.sampleOffset = uint64_t(start) + 16; // after wide and the mdat header
    const std::optional<Box> timecode = newTrack ? std::optional<Box>(parseBox(timecodeTrack(fields, name), name)) : std::nullopt;

    // next_track_ID stays above every track ID the movie holds.
    uint32_t highest = newId;
    for (uint32_t id : kept)
        highest = std::max(highest, id);
    const uint64_t next = readField(mvhd->data, mv.nextTrackId, 4);
    if (next <= highest)
        writeField(mvhd->data, mv.nextTrackId, 4, uint64_t(highest) + 1);

    if (!keepTracks) {
        for (Box *udta : movie.all("udta"))
            if (Box *meta = udta->child("meta"))
                rewriteTimecodeItem(*meta, change.start.label);
        if (Box *meta = movie.child("meta"))
            rewriteTimecodeItem(*meta, change.start.label);
    }

    // Every chunk of every kept track must lie inside the file, before the new data.
    for (const MovieTrack &t : moved)
        for (const Extent &e : chunkExtents(*t.trak))
            if (e.begin >= uint64_t(start) || e.end > uint64_t(start))
                throw FormatError(name, Reason::translate("k64::QuickTime", "a track's chunk at byte %1 lies outside the media of the file (%2 bytes); "
                                                       "nothing was changed")
                                            .arg(e.begin)
                                            .arg(start));
    // Kept timecode tracks each take their sample after the new media header, in file order.
    QByteArray samples;
    if (perTrack) {
        int i = 0;
        for (const MovieTrack &t : moved) {
            if (t.handler != QLatin1String("tmcd"))
                continue;
            pointTrackAt(*t.trak, uint64_t(start) + 16 + 4 * uint64_t(i), tcTracks.value(i).where(), name);
            samples += timecodeSample(starts.value(i).frameNumber);
            ++i;
        }
        if (i != tcTracks.size())
            throw FormatError(name, Reason::translate("k64::QuickTime", "%1 timecode tracks were read, but %2 found in the movie").arg(tcTracks.size()).arg(i));
    } else {
        samples = timecodeSample(keepTracks ? 0 : change.start.frameNumber);
    }
    // (Pointers into the movie end here: the new track goes last.)
    if (timecode)
        movie.children.push_back(*timecode);
    const QByteArray newMovie = movie.bytes();
    if (uint64_t(newMovie.size()) > kMax32)
        throw Error(name, Reason::translate("k64::QuickTime", "the new movie atom would be larger than 4 GiB"));
    // The layout stays the same with the tracks kept (nothing points at the sample then).
    const QByteArray data = be32(8) + QByteArray("wide") + be32(uint32_t(8 + samples.size())) + QByteArray("mdat") + samples + newMovie;

    // The writes, in an order that leaves a movie every reader opens after
    // each step: sizes first (a media atom running to the end of the file
    // stated, so what is appended stays outside it), then the new data after
    // everything, durable, and only then the old movie retired.
    PlannedChange plan(src, tx);
    if (lastatomend > 0)
        plan.resize(lastatomend);
    for (int64_t pos : clipMovie.parsed.fixKestranabug)
        plan.write(pos, be32(12));
    for (int64_t pos : clipMovie.parsed.mdatToEnd)
        plan.write(pos, be32(uint32_t(src.size() - pos)));
    plan.sync();
    plan.write(start, data);
    plan.sync();
    // The first change keeps the original movie as the backup; a later one
    // retires the movie it supersedes as `skip`, so the backup stays the only
    // movie kept under `free`. After a revert the restored movie is the backup
    // again and the one it replaced is retired.
    const bool changedBefore = !tracks.hasbackup.isEmpty() && moov.end() >= length - 6;
    plan.write(moov.position + 4, changedBefore ? QByteArray("skip") : QByteArray("free"));
    if (!changedBefore && !tracks.hasbackup.isEmpty())
        if (const Atom *old = tree.root.child(tracks.hasbackup))
            plan.write(old->position + 4, QByteArray("skip"));
    if (const Atom *meta = tree.root.child(QStringLiteral("meta")))
        plan.write(meta->position + 4, QByteArray("atem"));

    // The result must read back as the movie that was meant.
    try {
        const QtMovie changed = readQtMovie(plan);
        if (changed.tree().find(QStringLiteral("moov"))->position != start + 16 + samples.size())
            throw FormatError(name, Reason::translate("k64::QuickTime", "another movie atom comes first"));
    } catch (const Error &e) {
        throw Error(name, Reason::translate("k64::QuickTime", "the changed movie would not read back (%1); nothing was written").arg(e.why()));
    }
    return MoviePlan{std::move(tx), notes};
}

} // namespace k64
