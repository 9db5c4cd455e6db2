#pragma once
// Integer arithmetic for frame counts: a label or rate from a file can ask for
// counts past int64, and a wrapped count would be a wrong timecode written
// without a word. Overflow throws instead; division rounds toward minus
// infinity so that negative offsets land on the frame before, not after.
#include "timecode/timecode.h"

#include <cstdint>

namespace k64::checked {

inline int64_t mul(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw TimecodeError(Reason::translate("k64::Timecode", "timecode arithmetic out of range"));
    return r;
}

inline int64_t add(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw TimecodeError(Reason::translate("k64::Timecode", "timecode arithmetic out of range"));
    return r;
}

inline int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

inline int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

} // namespace k64::checked
