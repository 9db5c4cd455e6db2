// Our own stream reading of MXF header metadata over arbitrary bytes: it must
// end with a report, decided or deferred, never throw, crash, hang or read out
// of bounds; a decided report names kinds, rates and channels a probe could.
#include "formats/mxf/mxfstreams.h"
#include "streamreport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    k64::BufferSource src = k64::fuzzing::sourceOf(data, size, QStringLiteral("fuzz.mxf"));
    const k64::MxfStreamReport rep = k64::readMxfStreams(src);
    // Without a picture or sound track the MXF reading defers, never decides.
    if (rep.decided() && rep.streams.isEmpty())
        __builtin_trap();
    k64::fuzzing::checkStreamReport(rep);
    return 0;
}
