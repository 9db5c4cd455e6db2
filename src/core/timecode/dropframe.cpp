#include "dropframe.h"

#include "timecode/timecode.h"

namespace k64 {

namespace {

int64_t mul(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw TimecodeError(QStringLiteral("timecode arithmetic out of range"));
    return r;
}

int64_t add(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw TimecodeError(QStringLiteral("timecode arithmetic out of range"));
    return r;
}

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

int64_t dropFramesPerMinute(int64_t nominalFps, bool drop)
{
    return drop && nominalFps > 0 && nominalFps % 30 == 0 ? nominalFps / 30 * 2 : 0;
}

int64_t countPerDay(int64_t nominalFps, int64_t dropPerMinute)
{
    // 1440 minutes, of which 144 are tenth minutes that keep every number.
    return mul(nominalFps, 86400) - mul(dropPerMinute, 1296);
}

int64_t labelToCount(const LabelFields &label, int64_t n, int64_t d)
{
    const auto [h, m, s, f] = label;
    const int64_t totalMinutes = add(mul(60, h), m);
    int64_t r = mul(mul(n, 3600), h);
    r = add(r, mul(mul(n, 60), m));
    r = add(r, mul(n, s));
    r = add(r, f);
    return add(r, -mul(d, totalMinutes - floorDiv(totalMinutes, 10)));
}

LabelFields countToLabel(int64_t count, int64_t n, int64_t d)
{
    if (n <= 0)
        throw TimecodeError(QStringLiteral("no frame rate"));
    if (count < 0)
        throw TimecodeError(QStringLiteral("a negative frame count has no label"));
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
        x = add(x, mul(9 * d, tens));
        if (rem >= d)
            x = add(x, d * ((rem - d) / perMinute));
    }
    const int64_t secsTotal = x / n;
    return {secsTotal / 3600, (secsTotal / 60) % 60, secsTotal % 60, x % n};
}

} // namespace k64
