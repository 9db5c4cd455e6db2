// Undo record files on arbitrary bytes: they live in the settings folder where
// anything may damage them, and a revert acts on what they say. Parsing must
// never crash, every entry it accepts must describe regions inside the lengths
// it names (so checking a file against it never reads out of bounds), and an
// accepted entry must survive writing and reading again unchanged.
#include "jobs/undo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    const k64::UndoJob job = k64::parseUndoJob(text, QStringLiteral("fuzz"));
    for (const k64::UndoEntry &e : job.entries) {
        // A file of each length the entry names, compared against it.
        k64::BufferSource before(QByteArray(int(std::min<int64_t>(e.sizeBefore, 1 << 20)), '\0'));
        k64::BufferSource after(QByteArray(int(std::min<int64_t>(e.sizeAfter, 1 << 20)), '\1'));
        if (e.sizeBefore <= (1 << 20))
            (void)k64::undoStateOf(e, before);
        if (e.sizeAfter <= (1 << 20))
            (void)k64::undoStateOf(e, after);

        std::vector<k64::UndoEntry> again;
        if (!k64::decodeUndoLine(k64::encodeUndoLine({e}).chopped(1), again) || again.size() != 1)
            std::abort();
        const k64::UndoEntry &a = again.front();
        if (!(a.id == e.id) || a.kind != e.kind || a.path != e.path || a.from != e.from || a.sizeBefore != e.sizeBefore ||
            a.sizeAfter != e.sizeAfter || a.regions.size() != e.regions.size())
            std::abort();
        for (size_t i = 0; i < a.regions.size(); ++i)
            if (a.regions[i].pos != e.regions[i].pos || a.regions[i].before != e.regions[i].before ||
                a.regions[i].after != e.regions[i].after || a.regions[i].afterLength != e.regions[i].afterLength ||
                a.regions[i].afterDigest != e.regions[i].afterDigest)
                std::abort();
    }
    return 0;
}
