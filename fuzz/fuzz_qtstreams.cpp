// Our own stream reading of a QuickTime movie over arbitrary bytes: it must
// end with a report, decided or deferred, never throw, crash, hang or read out
// of bounds; a decided report names kinds, rates and channels a probe could.
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/qtstreams.h"
#include "io/bytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    k64::BufferSource src(QByteArray(reinterpret_cast<const char *>(data), int(size)), QStringLiteral("fuzz.mov"));
    k64::ParsedMovie pm;
    try {
        pm = k64::parsemmov(src);
    } catch (const k64::Error &) {
        return 0;
    }
    k64::ByteReader r(src);
    const k64::QtStreamReport rep = k64::readQtStreams(r, pm.atomdict);
    if (!rep.decided())
        return 0;
    if (rep.duration.isEmpty())
        __builtin_trap();
    for (int i = 0; i < rep.streams.size(); ++i) {
        const k64::QtStream &s = rep.streams[i];
        if (s.index != i)
            __builtin_trap();
        if (s.type == QLatin1String("video") && !s.rFrameRate.contains('/'))
            __builtin_trap();
        if (s.type == QLatin1String("audio") && s.channels <= 0)
            __builtin_trap();
    }
    return 0;
}
