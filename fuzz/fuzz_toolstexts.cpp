// Texts the FFmpeg locator reads from outside: a published checksum file and
// the system's os-release description. Both must parse to something defined.
#include "tools/findffmpeg.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    const QByteArray digest = k64::parseSha256(text);
    if (!digest.isEmpty() && digest.size() != 64)
        std::abort();
    (void)k64::installCommand(text);
    return 0;
}
