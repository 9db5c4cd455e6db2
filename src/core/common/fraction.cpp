#include "fraction.h"

#include <cmath>
#include <stdexcept>

namespace k64 {

namespace {
using i128 = __int128;
}

Fraction float_to_fraction(double value, int64_t maxDenominator)
{
    if (maxDenominator < 1)
        throw std::range_error("float_to_fraction: the largest denominator must be at least 1");
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p62)
        throw std::range_error("float_to_fraction: the number is out of range");
    if (value < 0) {
        Fraction f = float_to_fraction(-value, maxDenominator);
        f.numerator = -f.numerator;
        return f;
    }
    // Far below 1/(2 * maxDenominator) the nearest fraction is 0/1; cutting
    // here keeps the exact denominator below 2^93, so every product below fits
    // in 128 bits.
    if (value < 0x1p-40)
        return {0, 1};

    // The exact value: mantissa / 2^shift with an odd (or zero) mantissa.
    int exp = 0;
    const double mant = std::frexp(value, &exp); // value = mant * 2^exp, 0.5 <= mant < 1
    int64_t m = int64_t(std::ldexp(mant, 53));
    int shift = 53 - exp;
    while (shift > 0 && (m & 1) == 0) {
        m >>= 1;
        --shift;
    }
    if (shift <= 0)
        return {int64_t(i128(m) << -shift), 1}; // a whole number (below 2^62)

    const i128 num = m;
    const i128 den = i128(1) << shift;
    if (den <= maxDenominator)
        return {int64_t(num), int64_t(den)};

    // Continued-fraction convergents until the next one's denominator would be
    // too large, then the better of the last convergent and the best
    // semiconvergent.
    i128 p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    i128 n = num, d = den;
    for (;;) {
        const i128 a = n / d;
        const i128 q2 = q0 + a * q1;
        if (q2 > maxDenominator)
            break;
        const i128 p2 = p0 + a * p1;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        const i128 r = n - a * d;
        n = d;
        d = r;
    }
    const i128 k = (maxDenominator - q0) / q1;
    // p1/q1 lies d/(q1*den) from the value and (p0+k*p1)/(q0+k*q1) lies
    // 1/(q1*(q0+k*q1)) from p1/q1 on the value's other side.
    if (2 * d * (q0 + k * q1) <= den)
        return {int64_t(p1), int64_t(q1)};
    return {int64_t(p0 + k * p1), int64_t(q0 + k * q1)};
}

} // namespace k64
