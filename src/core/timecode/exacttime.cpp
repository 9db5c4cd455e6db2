/*
 * Keeps exact times as 128-bit fractions, reduced and with a positive denominator after every
 * construction. Each multiply and add checks for overflow, and each result narrowed to int64 is
 * checked as well; all of these throw "time out of range". Frame durations come from frameRatio,
 * which treats any rate text containing '.' as a 1000/1001 rate. Conversions to frames and samples
 * use floor division, so results on either side of zero round the same way.
 */
#include "exacttime.h"

#include <cmath>
#include <numeric>

namespace k64 {

namespace {

using i128 = __int128;

[[noreturn]] void outOfRange() { throw TimecodeError(Reason::translate("k64::Timecode", "time out of range")); }

i128 mul(i128 a, i128 b)
{
    i128 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        outOfRange();
    return r;
}

i128 add(i128 a, i128 b)
{
    i128 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        outOfRange();
    return r;
}

i128 absolute(i128 v) { return v < 0 ? -v : v; }

i128 gcd(i128 a, i128 b)
{
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// -7 / 2: q is -3; the remainder is not zero and the signs differ, so the result is -4.
i128 floorDiv(i128 a, i128 b)
{
    i128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t narrow(i128 v)
{
    if (v > i128(INT64_MAX) || v < i128(INT64_MIN))
        outOfRange();
    return int64_t(v);
}

// Frame duration as a/b seconds: 1/n, or 1001/(1000 n) at a 1000/1001 rate.
void frameRatio(const Timecode &rate, i128 &a, i128 &b)
{
    // Any rate text containing '.' counts as a 1000/1001 rate: with n of 30 a frame lasts
    // 1001/30000 s.
    const int n = rate.intFramerate();
    if (n <= 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "no frame rate"));
    if (rate.framerate().contains(QLatin1Char('.'))) {
        a = 1001;
        b = i128(1000) * n;
    } else {
        a = 1;
        b = n;
    }
}

} // namespace

ExactTime::ExactTime(i128 num, i128 den)
{
    if (den == 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "time with a zero denominator"));
    // The sign moves to the numerator and the fraction is reduced, so operator== can compare
    // fields directly: 6/-4 becomes -3/2, and 0/5 becomes 0/1 because gcd(0, 5) is 5.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const i128 g = gcd(num, den);
    m_num = g > 1 ? num / g : num;
    m_den = g > 1 ? den / g : den;
}

ExactTime ExactTime::ratio(int64_t num, int64_t den) { return ExactTime(i128(num), i128(den)); }

ExactTime ExactTime::frameDuration(const Timecode &rate)
{
    i128 a = 0, b = 1;
    frameRatio(rate, a, b);
    return ExactTime(a, b);
}

ExactTime ExactTime::ofFrames(int64_t frames, const Timecode &rate)
{
    i128 a = 0, b = 1;
    frameRatio(rate, a, b);
    // 12 frames with n of 30 at a 1000/1001 rate give 12012/30000, reduced to 1001/2500 s (0.4004
    // s).
    return ExactTime(mul(frames, a), b);
}

ExactTime ExactTime::ofSamples(int64_t samples, int samrate)
{
    if (samrate <= 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "sample rate must be positive"));
    return ExactTime(i128(samples), i128(samrate));
}

std::optional<ExactTime> ExactTime::ofDecimal(const QString &text)
{
    i128 num = 0, den = 1;
    int digits = 0;
    bool point = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // With at most 30 digits, num and den stay below 10^30, well inside 128 bits, so these
        // multiplies cannot overflow. No sign is accepted, and "" or "." give nothing; "1.5" gives
        // 15/10, stored as 3/2.
        if (++digits > 30)
            return std::nullopt;
        num = num * 10 + (c.unicode() - '0');
        if (point)
            den *= 10;
    }
    if (digits == 0)
        return std::nullopt;
    return ExactTime(num, den);
}

ExactTime ExactTime::ofLength(double seconds, const Timecode &rate)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e12)
        throw TimecodeError(Reason::translate("k64::Timecode", "clip length out of range"));
    i128 a = 0, b = 1;
    frameRatio(rate, a, b);
    // Containers with a millisecond timescale round a length by up to a
    // millisecond (12 frames at 29.97, 0.4004 s, are stored as 0.401 s).
    const double frames = seconds * double(b) / double(a);
    const double whole = std::nearbyint(frames);
    const double off = std::fabs(frames - whole);
    // off * a / b is the distance in seconds. Traced: 0.401 s with n of 30 at a 1000/1001 rate is
    // 12.018 frames; 0.018 frames is about 0.0006 s, within 0.0011, so the result is exactly 12
    // frames.
    if (off < 0.5 && (off < 1e-3 || off * double(a) / double(b) <= 0.0011))
        return ofFrames(int64_t(whole), rate);
    return ExactTime(i128(std::llround(seconds * 1e6)), i128(1000000));
}

ExactTime ExactTime::operator+(const ExactTime &o) const
{
    return ExactTime(add(mul(m_num, o.m_den), mul(o.m_num, m_den)), mul(m_den, o.m_den));
}

ExactTime ExactTime::operator-(const ExactTime &o) const
{
    return ExactTime(add(mul(m_num, o.m_den), -mul(o.m_num, m_den)), mul(m_den, o.m_den));
}

// Both denominators are positive, so cross-multiplying keeps the order.
bool ExactTime::operator<(const ExactTime &o) const { return mul(m_num, o.m_den) < mul(o.m_num, m_den); }

int64_t ExactTime::ceilFrames(const Timecode &rate) const
{
    i128 a = 0, b = 1;
    frameRatio(rate, a, b);
    // this / (a/b) = num·b / (den·a), rounded up.
    return narrow(-floorDiv(-mul(m_num, b), mul(m_den, a)));
}

int64_t ExactTime::floorSamples(int samrate) const
{
    if (samrate <= 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "sample rate must be positive"));
    // 1/3 s at 48000 gives exactly 16000.
    return narrow(floorDiv(mul(m_num, samrate), m_den));
}

int64_t ExactTime::roundSamples(int samrate) const
{
    if (samrate <= 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "sample rate must be positive"));
    // This is floor((2·num·samrate + den) / (2·den)), the floor of samples plus one half: 1/96000
    // s at 48000 is 0.5 samples and gives 1.
    return narrow(floorDiv(add(mul(mul(m_num, samrate), 2), m_den), mul(m_den, 2)));
}

} // namespace k64
