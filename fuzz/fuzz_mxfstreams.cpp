// Our own stream reading of MXF header metadata over arbitrary bytes: it must
// end with a report, decided or deferred, never throw, crash, hang or read out
// of bounds; a decided report names kinds, rates and channels a probe could.
#include "formats/mxf/mxfstreams.h"
#include "io/bytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    k64::BufferSource src(QByteArray(reinterpret_cast<const char *>(data), int(size)), QStringLiteral("fuzz.mxf"));
    const k64::MxfStreamReport rep = k64::readMxfStreams(src);
    if (!rep.decided())
        return 0;
    if (rep.duration.isEmpty() || rep.streams.isEmpty())
        __builtin_trap();
    for (int i = 0; i < rep.streams.size(); ++i) {
        const k64::MxfStream &s = rep.streams[i];
        if (s.index != i)
            __builtin_trap();
        if (s.type == QLatin1String("video") && !s.rFrameRate.contains('/'))
            __builtin_trap();
        if (s.type == QLatin1String("audio") && s.channels <= 0)
            __builtin_trap();
    }
    return 0;
}
