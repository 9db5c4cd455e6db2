// Our own stream reading of a QuickTime movie over arbitrary bytes: it must
// end with a report, decided or deferred, never throw, crash, hang or read out
// of bounds; a decided report names kinds, rates and channels a probe could.
#include "formats/quicktime/atomtree.h"
#include "formats/quicktime/qtstreams.h"
#include "streamreport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    k64::BufferSource src = k64::fuzzing::sourceOf(data, size, QStringLiteral("fuzz.mov"));
    k64::ParsedMovie pm;
    try {
        pm = k64::parsemmov(src);
    } catch (const k64::Error &) {
        return 0;
    }
    k64::ByteReader r(src);
    k64::fuzzing::checkStreamReport(k64::readQtStreams(r, pm.atomdict));
    return 0;
}
