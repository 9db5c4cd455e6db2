// The TIFF tag reader and the DNG reading on top of it must turn any input
// into values or a FormatError: never a crash, a hang or an unbounded read.
#include "formats/sequence/imagesequence.h"
#include "formats/tiff/tiffreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    try {
        k64::BufferSource src(bytes);
        const k64::TiffFile t = k64::TiffFile::read(src);
        for (const k64::TiffTag &tag : t.tags) {
            (void)tag.text();
            for (const k64::TiffRational &r : tag.rationals)
                (void)r.text();
        }
    } catch (const k64::Error &) {
    }
    try {
        k64::BufferSource src(bytes);
        const k64::DngFrameMeta meta = k64::readDngMeta(src);
        if (meta.rateText)
            (void)k64::dngRateToFps(*meta.rateText);
    } catch (const k64::Error &) {
    }
    return 0;
}
