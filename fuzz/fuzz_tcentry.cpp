// Typed and pasted start timecodes: the entry filter of each format, the label
// a whole text stands for, and the arrow-key step. Input: a rate text, a
// newline, the typed text; the first byte of the text picks the format,
// the cursor and the key.
#include "timecode/nudge.h"
#include "timecode/tcentry.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString all = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int nl = all.indexOf('\n');
    const QString rate = nl < 0 ? all : all.left(nl);
    const QString text = nl < 0 ? QString() : all.mid(nl + 1);
    const unsigned pick = size > 0 ? data[size - 1] : 0;
    const k64::EntryRates rates{rate, int(pick % 4) == 0 ? 44100 : 48000};
    const k64::EntryFormat format = static_cast<k64::EntryFormat>(pick % 3);
    const k64::EntryValue v = k64::filterEntry(text, format, rates, rate);
    // Filtering what the filter showed changes nothing.
    const k64::EntryValue again = k64::filterEntry(v.shown, format, rates, rate);
    if (again.shown != v.shown && format != k64::EntryFormat::Timecode)
        std::abort();
    (void)k64::labelValue(text, rates);
    (void)k64::formatTC(text, rate);
    (void)k64::nudgeTimecode(text, int(pick % 13), static_cast<k64::NudgeKey>(pick % 4), rate);
    return 0;
}
