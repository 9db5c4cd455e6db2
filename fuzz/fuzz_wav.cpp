// The WAV chunk walk and the iXML rewrite over arbitrary bytes: each must end
// with a result or a FormatError, never crash, hang or read out of bounds, and
// the rewrite must never reach the chunk's last 8 bytes.
#include "io/bytes.h"
#include "formats/wav/wavchunks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    k64::BufferSource src(bytes, QStringLiteral("fuzz.wav"));
    k64::ByteReader reader(src);
    try {
        const k64::RiffList list = k64::walkChunks(reader);
        for (const k64::WaveChunk &c : list)
            if (c.position < 12 || c.position + 8 > int64_t(size))
                __builtin_trap();
        // Each chunk as the iXML data it could be.
        for (const k64::WaveChunk &c : list) {
            const int64_t len = std::min<int64_t>(int64_t(std::min<uint64_t>(c.size, uint64_t(size))), int64_t(size) - c.position - 8);
            const QByteArray chunkData = bytes.mid(int(c.position + 8), int(len));
            try {
                const k64::IxmlRewrite r = k64::rewriteIxml(chunkData, 172800001, QStringLiteral("fuzz.wav"));
                if (r.bytes.size() > std::max(0, chunkData.size() - 8))
                    __builtin_trap();
            } catch (const k64::FormatError &) {
            }
        }
        k64::descriptionRate(bytes.left(256), QStringLiteral("25"));
    } catch (const k64::FormatError &) {
    }

    // The whole input as iXML data, with a time reference taken from its size.
    try {
        const k64::IxmlRewrite r = k64::rewriteIxml(bytes, uint64_t(size) * 4294967311ull, QStringLiteral("fuzz.wav"));
        if (r.bytes.size() > std::max(0, bytes.size() - 8))
            __builtin_trap();
    } catch (const k64::FormatError &) {
    }
    return 0;
}
