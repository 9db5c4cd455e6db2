// Timecode and frame-rate texts as a user or a file may type them. Input: a rate
// text, a newline, a label text.
#include "timecode/timecode.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString all = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int nl = all.indexOf('\n');
    const QString rate = nl < 0 ? all : all.left(nl);
    const QString label = nl < 0 ? QString() : all.mid(nl + 1);
    try {
        k64::Timecode t(rate);
        if (!label.isEmpty())
            t.set_timecode(label);
        (void)t.toString();
        (void)t.secs();
        (void)t.sam();
        (void)(t + 1).toString();
        (void)(t - 1).toString();
    } catch (const k64::TimecodeError &) {
    }
    return 0;
}
