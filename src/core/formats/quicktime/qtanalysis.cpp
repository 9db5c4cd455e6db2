/*
 * Turns a parsed atom tree into QtTracks. It finds a backup movie kept under a free atom, maps
 * each track to its handler, and checks that those tracks have the headers later code reads. For
 * video tracks it keeps the largest durations and scans the sample description for gamma and
 * colour tags. Fields are read by absolute offset through the ByteReader. scanColour also enters
 * the tags it finds into the tree as children of stsd, so analyseTracks takes a tree it may
 * change.
 */
#include "qtanalysis.h"

#include <algorithm>
#include <limits>

namespace k64 {

namespace {

// A sample description is a few hundred bytes; one that claims more is not
// scanned past this, so a broken size can never pull media data in.
constexpr int64_t kMaxScan = 1 << 20;

// Values above the int64 range are reported through r.fail with `what` and the value.
int64_t toInt64(ByteReader &r, uint64_t v, const QString &what)
{
    if (v > uint64_t(std::numeric_limits<int64_t>::max()))
        r.fail(Reason::translate("k64::QuickTime", "%1 out of range (%2)").arg(what).arg(v));
    return int64_t(v);
}

} // namespace

bool TrackDict::contains(const QString &track) const
{
    return std::any_of(entries.begin(), entries.end(), [&](const Entry &e) { return e.track == track; });
}

// Returns the handler of the first matching entry. The empty result cannot tell an absent track
// from an empty handler.
QString TrackDict::value(const QString &track) const
{
    for (const Entry &e : entries)
        if (e.track == track)
            return e.handler;
    return QString();
}

QStringList TrackDict::keys() const
{
    QStringList out;
    for (const Entry &e : entries)
        out << e.track;
    return out;
}

QStringList TrackDict::tracksWith(const QString &handler) const
{
    QStringList out;
    for (const Entry &e : entries)
        if (e.handler == handler)
            out << e.track;
    return out;
}

// The scan starts 28 bytes into stsd, past the first entry's format at +20.
void scanColour(ByteReader &r, Atom &stsd, QtTracks &out)
{
    const int64_t begin = stsd.position + 28;
    const int64_t end = stsd.position + stsd.size;
    if (begin >= end || begin >= r.size())
        return;
    // The values after a tag may lie a few bytes past the end of stsd.
    const int64_t stop = std::min({end + 16, r.size(), begin + kMaxScan});
    const QByteArray buf = r.bytes(begin, stop - begin);
    auto has = [&](int64_t p, int64_t n) { return p >= 0 && p + n <= buf.size(); };
    // Tags are only looked for where they start before stsd's end.
    const int64_t scanEnd = end - begin; // positions relative to begin

    // A gamma atom met first does not end the search: the colour atom may sit
    // before it at another alignment, and without it no colour patch can run.
    bool gotGama = false, gotColr = false;
    int64_t gamaPos = 0, colrPos = 0;
    // Alignments 0 to 3 are tried in turn until a colr is found; a gama from an earlier alignment
    // is kept because gotGama guards it.
    for (int k = 0; k < 4 && !gotColr; ++k) {
        int64_t p = k;
        while (p < scanEnd && has(p, 4)) {
            const QByteArray word = buf.mid(int(p), 4);
            p += 4;
            // A word that is not UTF-8 skips a further 4 bytes. Example: at alignment 0, a word
            // holding 0xFF at p=0 moves p to 8.
            if (!decodesAsUtf8(word)) {
                p += 4;
                continue;
            }
            if (word == "gama") {
                if (!has(p, 4))
                    break;
                if (!gotGama) {
                    gotGama = true;
                    // p is past the tag, so p - 8 is the atom's size field, given as an absolute
                    // position.
                    gamaPos = begin + p - 8;
                    out.gama = QString::number(getU32(buf, p, Endian::Big));
                }
                p += 4;
            } else if (word == "colr") {
                if (!has(p, 4))
                    break;
                const QByteArray kind = buf.mid(int(p), 4);
                p += 4;
                if (kind == "nclc") {
                    if (!has(p, 6))
                        break;
                    gotColr = true;
                    // p is past the kind, so p - 12 is the size field. The three 16-bit values
                    // follow at p, p + 2 and p + 4: 18 bytes with the header.
                    colrPos = begin + p - 12;
                    out.colrlist = QStringList{QString::number(getU16(buf, p, Endian::Big)),
                                               QString::number(getU16(buf, p + 2, Endian::Big)),
                                               QString::number(getU16(buf, p + 4, Endian::Big))};
                    // This leaves only the word loop; the alignment loop ends through its !gotColr
                    // condition.
                    break;
                }
            }
        }
    }
    // setChild replaces an earlier entry of the same name, so analysing the tree again adds no
    // numbered copies.
    if (gotGama)
        stsd.setChild(QStringLiteral("gama"), gamaPos, 12);
    if (gotColr)
        stsd.setChild(QStringLiteral("colr"), colrPos, 18);
}

QtTracks analyseTracks(ByteReader &r, AtomDict &tree)
{
    QtTracks out;
    const QString &file = r.name();

    for (const Atom &top : tree.root.atoms) {
        // The first top-level atom whose name contains "free" (free, free1 ...) and that holds
        // both mvhd and trak.
        if (top.name.contains(QLatin1String("free")) && top.hasChild(QStringLiteral("mvhd")) && top.hasChild(QStringLiteral("trak"))) {
            out.hasbackup = top.name;
            break;
        }
    }

    Atom *moov = tree.find(QStringLiteral("moov"));
    if (!moov)
        throw FormatError(file, Reason::translate("k64::QuickTime", "the file has no movie atom (moov)"));
    if (!moov->hasChild(QStringLiteral("mvhd")))
        throw FormatError(file, Reason::translate("k64::QuickTime", "the movie atom has no movie header (mvhd)"));

    // Matches trak, trak1 and so on. The handler type sits 16 bytes into hdlr. Tracks with a
    // missing or unreadable handler are left out silently.
    for (const Atom &trak : moov->atoms) {
        if (!trak.name.startsWith(QLatin1String("trak")))
            continue;
        const Atom *hdlr = trak.find(QStringLiteral("mdia/hdlr"));
        if (!hdlr || !r.has(hdlr->position + 16, 4))
            continue;
        const QByteArray h = r.bytes(hdlr->position + 16, 4);
        if (!decodesAsUtf8(h))
            continue;
        out.trackdict.entries.push_back({trak.name, QString::fromUtf8(h)});
    }

    // Every required atom is checked before any field is read, which also makes the dereferences
    // below non-null.
    for (const TrackDict::Entry &e : out.trackdict) {
        Atom &trak = *moov->child(e.track);
        trak.require(QStringLiteral("tkhd"), file);
        trak.require(QStringLiteral("mdia/mdhd"), file);
        trak.require(QStringLiteral("mdia/minf/stbl/stts"), file);
        if (e.handler == QLatin1String("vide"))
            trak.require(QStringLiteral("mdia/minf/stbl/stsd"), file);
    }

    for (const TrackDict::Entry &e : out.trackdict) {
        if (e.handler != QLatin1String("vide"))
            continue;
        Atom &trak = *moov->child(e.track);
        const HeaderLayout tk = headerLayout(r, *trak.child(QStringLiteral("tkhd")));
        // trackduraton keeps the largest video track-header duration.
        const int64_t tkdur = toInt64(r, readDuration(r, tk), e.track + QStringLiteral(" track duration"));
        out.trackduraton = std::max(out.trackduraton, tkdur);

        const HeaderLayout md = headerLayout(r, *trak.find(QStringLiteral("mdia/mdhd")));
        // The timescale follows the longest media duration; on a tie the strict > keeps the
        // earlier track.
        const int64_t timescale = r.u32be(md.timescalePos);
        const int64_t duration = toInt64(r, readDuration(r, md), e.track + QStringLiteral(" media duration"));
        if (duration > out.vidduration) {
            out.vidduration = duration;
            out.vidtimescale = timescale;
        }

        Atom &stsd = *trak.find(QStringLiteral("mdia/minf/stbl/stsd"));
        // The format at +20 must read as UTF-8 text, or the movie is refused.
        if (!r.has(stsd.position + 20, 4) || !decodesAsUtf8(r.bytes(stsd.position + 20, 4)))
            throw FormatError(file, Reason::translate("k64::QuickTime", "the video sample description of %1 has no readable format").arg(e.track));
        // Runs for every video track, so a later track's tags overwrite an earlier one's in `out`.
        scanColour(r, stsd, out);
    }
    return out;
}

} // namespace k64
