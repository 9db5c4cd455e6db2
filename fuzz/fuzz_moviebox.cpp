// The movie atom as the change holds it in memory, over arbitrary bytes: it
// must read, be retimed and colour-patched, and be written out without
// crashing, hanging or reading out of bounds, and what it writes must read
// back as the same atoms.
#include "formats/quicktime/boxtree.h"
#include "formats/quicktime/speedcolour.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    try {
        k64::Box moov = k64::parseBox(bytes, QStringLiteral("fuzz.mov"));
        std::vector<k64::MovieTrack> tracks;
        for (k64::Box &c : moov.children) {
            if (c.type != "trak")
                continue;
            const k64::Box *hdlr = c.find("mdia/hdlr");
            const QString handler = hdlr && !hdlr->container && hdlr->data.size() >= 12 ? QString::fromLatin1(hdlr->data.mid(8, 4)) : QString();
            tracks.push_back({&c, handler});
        }
        k64::patchColour(tracks, k64::ColourPatch{QStringLiteral("9"), std::nullopt, QStringLiteral("1")}, QStringLiteral("fuzz.mov"));
        try {
            const k64::Retiming r = k64::planRetiming(tracks, k64::SpeedPlan{25000, 1000}, QStringLiteral("fuzz.mov"));
            k64::retime(moov, tracks, r, QStringLiteral("fuzz.mov"));
        } catch (const k64::Error &) {
        }
        const QByteArray out = moov.bytes();
        if (out.size() != moov.size())
            __builtin_trap();
        if (k64::parseBox(out, QStringLiteral("fuzz.mov")).bytes() != out)
            __builtin_trap();
    } catch (const k64::Error &) {
    }
    return 0;
}
