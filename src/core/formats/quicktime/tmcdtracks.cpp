/*
 * Reads the timecode tracks of a QuickTime movie from its parsed atom tree and the bytes under it.
 * readTimecodeTracks walks the trak atoms under moov and counts each one. For each track whose
 * media handler is "tmcd" it calls readEntry, which reads the stsd sample entry, its name atom,
 * and the one sample that stsz and stco or co64 place inside a top-level mdat atom. The tref/tmcd
 * lists of the other tracks are gathered by the track ID they name and attached to the entries
 * once every track has been seen. trackRate and trackStarts turn an entry into a rate and a new
 * start, and reelNameBody builds the body of a name atom.
 */
#include "tmcdtracks.h"

#include "common/error.h"

#include <QMap>

namespace k64 {

namespace {

// One atom found by children(): its four-byte type, the offset of its size field, and its whole
// size with the 8-byte header included.
struct Child {
    QByteArray type;
    int64_t pos = 0, size = 0;
    int64_t end() const { return pos + size; }
};

// The atoms laid one after another in [from, to), up to the first that does not fit.
QVector<Child> children(ByteReader &r, int64_t from, int64_t to)
{
    QVector<Child> out;
    int64_t p = from;
    // Each pass needs 8 bytes for a size and a type. The walk stops after 1000 atoms, so a damaged
    // range cannot make it run without end.
    while (p + 8 <= to && out.size() < 1000) {
        const int64_t size = r.u32be(p);
        // A size under 8 cannot hold its own header, and a size of 0 would never move p forward.
        // An atom that runs past `to` ends the walk, so only whole atoms are returned.
        if (size < 8 || p + size > to)
            break;
        out.push_back({r.bytes(p + 4, 4), p, size});
        p += size;
    }
    return out;
}

// Fills the entry's sample-entry fields, its name slot and its sample. A missing or odd sample
// entry sets t.problem and stops. A sample table that does not fit the single-4-byte-sample shape
// only leaves samplePos unset.
void readEntry(ByteReader &r, const Atom &trak, const AtomDict &tree, TimecodeTrackEntry &t)
{
    const Atom *stbl = trak.find(QStringLiteral("mdia/minf/stbl"));
    const Atom *stsd = stbl ? stbl->child(QStringLiteral("stsd")) : nullptr;
    // stsd is an 8-byte header, 4 bytes of version and flags and a 4-byte entry count, so the
    // first entry starts at +16. Its fixed part runs 34 bytes: size, type, 6 reserved bytes, a
    // 2-byte reference index, 4 reserved bytes, then flags at +20, timescale at +24, frame
    // duration at +28 and the frames byte at +32.
    if (!stsd || stsd->size < 16 + 34 || !r.has(stsd->position, stsd->size)) {
        t.problem = Reason::translate("k64::QuickTime", "it has no timecode sample entry");
        return;
    }
    const int64_t entry = stsd->position + 16;
    const int64_t entryEnd = entry + r.u32be(entry);
    // The entry count at +12 must be exactly 1, and that entry must be tmcd, hold its 34 fixed
    // bytes and end inside stsd.
    if (r.u32be(stsd->position + 12) != 1 || r.bytes(entry + 4, 4) != "tmcd" || entryEnd > stsd->end() || entryEnd - entry < 34) {
        t.problem = Reason::translate("k64::QuickTime", "it has no single timecode sample entry");
        return;
    }
    t.entryPos = entry;
    t.flags = r.u32be(entry + 20);
    t.timescale = r.u32be(entry + 24);
    t.frameDuration = r.u32be(entry + 28);
    t.framesPerSecond = r.u8(entry + 32);
    // The atoms after the 34 fixed bytes are the entry's extensions. Only the first name atom with
    // room for its fields is taken.
    for (const Child &c : children(r, entry + 34, entryEnd)) {
        // A name atom is an 8-byte header, a 2-byte text length at +8, a 2-byte language, then the
        // text, so it needs at least 12 bytes.
        if (c.type == "name" && c.size >= 12) {
            t.namePos = c.pos;
            t.nameSize = c.size;
            t.nameLength = r.u16be(c.pos + 8);
            // For example, a 20-byte atom has room for 8 bytes of text, so a stated length of 9
            // does not fit.
            if (t.nameLength > c.size - 12)
                t.namePos = -1; // a length past its atom: not a slot to write into
            break;
        }
    }

    // The sample: one of four bytes, inside a top-level media atom.
    const Atom *stsz = stbl->child(QStringLiteral("stsz"));
    const Atom *stco = stbl->child(QStringLiteral("stco"));
    const Atom *co64 = stbl->child(QStringLiteral("co64"));
    // stsz needs 20 bytes: header, version and flags, the uniform size at +12 and the count at
    // +16. `!stco == !co64` is true when both chunk tables are present or neither is, and either
    // case is left unread.
    if (!stsz || stsz->size < 20 || (!stco == !co64))
        return;
    const uint32_t uniform = r.u32be(stsz->position + 12);
    const uint32_t count = r.u32be(stsz->position + 16);
    // The count is capped at 2^30 so it fits an int.
    t.samples = int(std::min<uint32_t>(count, 1 << 30));
    // Only one sample of 4 bytes is located. That sample is stated either by a uniform size of 4,
    // or by a uniform size of 0 with a first table entry at +20 that reads 4.
    if (count != 1 || (uniform != 4 && !(uniform == 0 && stsz->size >= 24 && r.u32be(stsz->position + 20) == 4)))
        return;
    const Atom *chunks = stco ? stco : co64;
    // The table must list exactly one chunk. Its offset at +16 takes 4 bytes in stco and 8 in
    // co64.
    if (chunks->size < 16 + (stco ? 4 : 8) || r.u32be(chunks->position + 12) != 1)
        return;
    const int64_t at = stco ? int64_t(r.u32be(chunks->position + 16)) : int64_t(r.u64be(chunks->position + 16));
    // Every top-level atom whose name starts with "mdat" is tried, and the loop does not stop at a
    // match, so the last mdat holding the offset sets samplePos.
    for (const Atom &top : tree.atoms()) {
        if (!top.name.startsWith(QLatin1String("mdat")) || !r.has(top.position, 16))
            continue;
        // After the header, which holds a 64-bit size when its 32-bit one is 1.
        const int64_t header = r.u32be(top.position) == 1 ? 16 : 8;
        // For example, an mdat at 1000 with an 8-byte header accepts a sample from 1008 up to 4
        // bytes before the atom's end.
        if (at >= top.position + header && at + 4 <= top.end() && r.has(at, 4)) {
            t.samplePos = at;
            t.sample = r.u32be(at);
        }
    }
}

} // namespace

// Builds, for example, "tmcd track 3 (ID 7)" from the track's place and its ID.
QString TimecodeTrackEntry::where() const { return QStringLiteral("tmcd track %1 (ID %2)").arg(index).arg(id); }

// Returns nothing when there is no moov. index counts every trak atom from 1, including tracks
// that are skipped, so "track N" keeps matching the movie's order.
QVector<TimecodeTrackEntry> readTimecodeTracks(ByteReader &r, const AtomDict &tree)
{
    QVector<TimecodeTrackEntry> out;
    const Atom *moov = tree.find(QStringLiteral("moov"));
    if (!moov)
        return out;
    // Maps a referenced track ID to the tracks that name it, as "track 2" and so on.
    QMap<uint32_t, QStringList> namedBy;
    int index = 0;
    for (const Atom &trak : moov->atoms) {
        if (!trak.name.startsWith(QLatin1String("trak")))
            continue;
        ++index;
        // An Error anywhere in one track leaves that track out of `out`, and the walk goes on with
        // the next.
        try {
            const Atom *hdlr = trak.find(QStringLiteral("mdia/hdlr"));
            const Atom *tkhd = trak.child(QStringLiteral("tkhd"));
            // The handler type sits at hdlr +16, after the 8-byte header, 4 bytes of version and
            // flags and 4 pre-defined bytes.
            if (!hdlr || !tkhd || !r.has(hdlr->position + 16, 4))
                continue;
            const uint32_t id = r.u32be(headerLayout(r, *tkhd).trackIdPos);
            if (r.bytes(hdlr->position + 16, 4) == "tmcd") {
                TimecodeTrackEntry t;
                t.key = trak.name;
                t.index = index;
                t.id = id;
                readEntry(r, trak, tree, t);
                out << t;
            } else if (const Atom *tref = trak.child(QStringLiteral("tref"))) {
                // Each tmcd atom in tref holds a run of 4-byte track IDs after its 8-byte header.
                // A trailing part shorter than 4 bytes is ignored.
                for (const Child &c : children(r, tref->position + 8, tref->end()))
                    if (c.type == "tmcd")
                        for (int64_t p = c.pos + 8; p + 4 <= c.end(); p += 4)
                            namedBy[r.u32be(p)] << QStringLiteral("track %1").arg(index);
            }
        } catch (const Error &) {
            // A track whose headers do not read names nothing.
        }
    }
    // The references are attached only after the walk, because a tref may come after the timecode
    // track it names. An ID that nobody names gets an empty list.
    for (TimecodeTrackEntry &t : out)
        t.namedBy = namedBy.value(t.id);
    return out;
}

// A track with a problem fails at once. Otherwise entryRate gets the entry's fields and flag bit 0
// as drop-frame, and its error is thrown again prefixed with where().
TimecodeRate trackRate(const TimecodeTrackEntry &t, const QString &file)
{
    if (!t.problem.isEmpty())
        throw Error(file, Reason::translate("k64::QuickTime", "%1 cannot be read: %2").arg(t.where(), t.problem));
    try {
        return entryRate(t.timescale, t.frameDuration, t.framesPerSecond, t.dropFrame(), file);
    } catch (const Error &e) {
        throw Error(file, QStringLiteral("%1: %2").arg(t.where(), e.reason()));
    }
}

// Returns one start per track, in the same order as the tracks. The first track without a rate
// throws, and no list is returned.
QVector<StartTimecode> trackStarts(const QVector<TimecodeTrackEntry> &tracks, const StartTimecode &start, const QString &file,
                                   QStringList &notes)
{
    QVector<StartTimecode> out;
    for (const TimecodeTrackEntry &t : tracks) {
        StartTimecode s = startAtRate(start, trackRate(t, file), file, t.where());
        if (!s.note.isEmpty())
            notes << s.note;
        out << s;
    }
    return out;
}

// For example, "A001" gives 00 04 00 00 'A' '0' '0' '1'. The length is cast to 16 bits.
QByteArray reelNameBody(const QByteArray &utf8)
{
    return encodeU16(uint16_t(utf8.size()), Endian::Big) + encodeU16(0, Endian::Big) + utf8;
}

} // namespace k64
