// The QuickTime atom tree, track analysis and the reading of timecode tracks
// over arbitrary bytes: they must end with a tree or a FormatError, never
// crash, hang or read out of bounds, and every position they report must lie
// where a later patch may write. The tree read through the cached movie atom
// is the tree read from the bytes.
#include "io/bytes.h"
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/moviesource.h"
#include "formats/quicktime/qtanalysis.h"
#include "formats/quicktime/tmcdtracks.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(const k64::Atom &a, int64_t lo, int64_t hi, int64_t filesize)
{
    // Every entered atom's header was read from the file, inside its parent.
    if (a.position < lo || a.position + 8 > hi || a.position + 8 > filesize || a.size < 8)
        __builtin_trap();
    for (const k64::Atom &c : a.atoms) {
        // The colour scan enters these under stsd at the tag it met, which may
        // lie anywhere in the sample description; an atom of the same name
        // read by the walk keeps its stated size, which may run past the end.
        if (c.name == QLatin1String("colr") || c.name == QLatin1String("gama")) {
            if (c.position < a.position || c.position + 8 > filesize)
                __builtin_trap();
            continue;
        }
        check(c, a.position + 8, a.position + a.size, filesize);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    k64::BufferSource src(QByteArray(reinterpret_cast<const char *>(data), int(size)), QStringLiteral("fuzz.mov"));
    try {
        k64::ParsedMovie pm = k64::parsemmov(src);
        const int64_t filesize = int64_t(size);
        if (pm.atomdict.filesize != filesize || pm.lastatomend < 0 || pm.lastatomend >= filesize)
            __builtin_trap();
        for (int64_t p : pm.fixKestranabug)
            if (p < 0 || p + 8 > filesize)
                __builtin_trap();
        for (const k64::Atom &a : pm.atomdict.root.atoms)
            check(a, 0, filesize, filesize);
        k64::ByteReader r(src);
        const k64::QtTracks t = k64::analyseTracks(r, pm.atomdict);
        for (const k64::Atom &a : pm.atomdict.root.atoms)
            check(a, 0, filesize, filesize);
        if (t.trackdict.size() > int(pm.atomCount))
            __builtin_trap();
        // Where an in-place change would write: the sample inside the file, the
        // reel name's text inside its atom.
        for (const k64::TimecodeTrackEntry &e : k64::readTimecodeTracks(r, pm.atomdict)) {
            if (e.samplePos && (*e.samplePos < 8 || *e.samplePos + 4 > filesize))
                __builtin_trap();
            // Never over an atom's header: the sample lies in a media atom's body.
            bool inBody = !e.samplePos;
            for (const k64::Atom &a : pm.atomdict.root.atoms)
                if (e.samplePos && a.name.startsWith(QLatin1String("mdat")) && *e.samplePos >= a.position + 8 && *e.samplePos + 4 <= a.end())
                    inBody = !(r.u32be(a.position) == 1 && *e.samplePos < a.position + 16);
            if (!inBody)
                __builtin_trap();
            if (e.namePos >= 0 && (e.namePos < e.entryPos || e.namePos + e.nameSize > filesize || 12 + e.nameLength > e.nameSize))
                __builtin_trap();
        }
        k64::BufferSource again(QByteArray(reinterpret_cast<const char *>(data), int(size)), QStringLiteral("fuzz.mov"));
        k64::MovieHeaderSource cached(again, 4096);
        const k64::ParsedMovie pm2 = k64::parsemmov(cached);
        if (pm2.atomCount != pm.atomCount || pm2.atomdict.dump() != k64::parsemmov(again).atomdict.dump())
            __builtin_trap();
    } catch (const k64::Error &) {
    }
    return 0;
}
