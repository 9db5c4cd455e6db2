// The essence timecode walker and planner of MXF files over arbitrary bytes.
// The first four bytes choose the timecode base, the drop-frame counting and
// the offset of the change; the rest is the file. The walk ends with codes or
// an Error, never a crash, a hang or a read out of bounds; the plan writes
// only the 4 bytes of codes it found; and read again, each patched code
// stands for its old frame count moved by the offset, wrapped at 24 hours.
#include "formats/mxf/mxfessence.h"
#include "streamreport.h"

#include <QHash>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || size > (1 << 20))
        return 0;
    static const int bases[] = {24, 25, 30, 48, 50, 60};
    const int base = bases[data[0] % 6];
    const bool drop = data[1] & 1;
    const int64_t offset = int64_t(int16_t(uint16_t(data[2]) << 8 | data[3])) * 97;
    const QByteArray file(reinterpret_cast<const char *>(data + 4), int(size - 4));

    k64::MxfEssenceTimecodes codes;
    try {
        k64::BufferSource src(file, QStringLiteral("fuzz.mxf"));
        codes = k64::readMxfEssenceTimecodes(src, 0, base);
    } catch (const k64::Error &) {
        return 0;
    }
    const QVector<k64::MxfEssencePatch> patches = k64::planMxfEssence(codes, offset, drop);

    QHash<int64_t, int64_t> expected; // code position -> frames after the change
    const bool dropped = drop && (base == 30 || base == 60);
    const int64_t day = int64_t(base) * 86400 - (dropped ? int64_t(base / 15) * 1296 : 0);
    for (const k64::MxfEssenceCode &c : codes.codes) {
        if (c.pos < 0 || c.pos + 4 > file.size() || c.bytes.size() != 4 || c.frames < 0)
            __builtin_trap();
        expected.insert(c.pos, ((c.frames + offset) % day + day) % day);
    }
    QByteArray after = file;
    for (const k64::MxfEssencePatch &p : patches) {
        if (!expected.contains(p.pos) || p.bytes.size() != 4)
            __builtin_trap();
        after.replace(int(p.pos), 4, p.bytes);
    }
    try {
        k64::BufferSource src(after, QStringLiteral("fuzz.mxf"));
        const k64::MxfEssenceTimecodes again = k64::readMxfEssenceTimecodes(src, 0, base);
        for (const k64::MxfEssenceCode &c : again.codes)
            if (expected.contains(c.pos) && (c.frames != expected.value(c.pos) || c.dropFrame != dropped))
                __builtin_trap();
    } catch (const k64::Error &) {
        // Patched bytes may make a new start code in arbitrary input.
    }
    return 0;
}
