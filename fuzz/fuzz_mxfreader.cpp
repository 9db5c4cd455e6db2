// The MXF metadata reader over arbitrary bytes: it must end with a result or a
// FormatError, never crash, hang or read out of bounds.
#include "io/bytes.h"
#include "formats/mxf/mxfreader.h"
#include "formats/mxf/mxftimecode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    k64::BufferSource src(QByteArray(reinterpret_cast<const char *>(data), int(size)), QStringLiteral("fuzz.mxf"));
    try {
        const k64::MxfPositions pos = k64::readMxfPositions(src);
        // Everything the writer would touch lies inside the input.
        for (int64_t p : pos.mxftcpos)
            if (p < 0 || p + 8 > int64_t(size))
                __builtin_trap();
        for (int64_t p : pos.mxfdroppos)
            if (p < 0 || p + 1 > int64_t(size))
                __builtin_trap();
    } catch (const k64::Error &) {
    }
    return 0;
}
