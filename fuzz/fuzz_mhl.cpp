// ASC MHL manifests and chain files on arbitrary bytes: the first byte chooses
// which reader; neither may crash, and a manifest that reads must list only
// paths that stay inside the folder and write back out again.
#include "mhl/hashlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray xml(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QString error;
    if (data[0] & 1) {
        const auto chain = k64::readChain(xml, &error);
        if (chain)
            (void)k64::writeChain(*chain);
        return 0;
    }
    const auto g = k64::readManifest(xml, &error);
    if (g) {
        for (const k64::MhlFile &f : g->files)
            if (!k64::isSafeMhlPath(f.path))
                std::abort();
        (void)k64::writeManifest(*g);
    }
    return 0;
}
