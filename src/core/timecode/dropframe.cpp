#include "dropframe.h"

#include "timecode/checkedmath.h"
#include "timecode/timecode.h"

namespace k64 {

int64_t dropFramesPerMinute(int64_t nominalFps, bool drop)
{
    return drop && nominalFps > 0 && nominalFps % 30 == 0 ? nominalFps / 30 * 2 : 0;
}

int64_t countPerDay(int64_t nominalFps, int64_t dropPerMinute)
{
    // 1440 minutes, of which 144 are tenth minutes that keep every number.
    return checked::mul(nominalFps, 86400) - checked::mul(dropPerMinute, 1296);
}

int64_t labelToCount(const LabelFields &label, int64_t n, int64_t d)
{
    const auto [h, m, s, f] = label;
    const int64_t totalMinutes = checked::add(checked::mul(60, h), m);
    int64_t r = checked::mul(checked::mul(n, 3600), h);
    r = checked::add(r, checked::mul(checked::mul(n, 60), m));
    r = checked::add(r, checked::mul(n, s));
    r = checked::add(r, f);
    return checked::add(r, -checked::mul(d, totalMinutes - checked::floorDiv(totalMinutes, 10)));
}

LabelFields countToLabel(int64_t count, int64_t n, int64_t d)
{
    if (n <= 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "no frame rate"));
    if (count < 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "a negative frame count has no label"));
    int64_t x = count;
    if (d > 0 && n * 60 > d) {
        // Counts per minute that drops, and per ten minutes (nine dropping, one not).
        const int64_t perMinute = n * 60 - d;
        const int64_t perTen = 10 * perMinute + d;
        const int64_t tens = x / perTen;
        const int64_t rem = x % perTen;
        // The first minute of each ten keeps all its numbers; each later one
        // starts d numbers on. A count within a minute's first d frames after
        // the first belongs to the minute before the skipped numbers.
        x = checked::add(x, checked::mul(9 * d, tens));
        if (rem >= d)
            x = checked::add(x, d * ((rem - d) / perMinute));
    }
    const int64_t secsTotal = x / n;
    return {secsTotal / 3600, (secsTotal / 60) % 60, secsTotal % 60, x % n};
}

} // namespace k64
