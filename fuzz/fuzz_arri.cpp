// The ARRI frame header reader: any input gives the header's values or a
// FormatError, never a crash.
#include "formats/sequence/imagesequence.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    try {
        k64::BufferSource src(bytes);
        const k64::ArriFrameMeta meta = k64::readArriMeta(src);
        (void)k64::packTimeAddress(meta.tc);
    } catch (const k64::Error &) {
    }
    return 0;
}
