// The QuickTime atom tree and track analysis over arbitrary bytes: they must
// end with a tree or a FormatError, never crash, hang or read out of bounds,
// and every position they report must lie where a later patch may write.
#include "io/bytes.h"
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/qtanalysis.h"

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
    } catch (const k64::Error &) {
    }
    return 0;
}
