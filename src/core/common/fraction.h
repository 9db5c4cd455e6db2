#pragma once
// Rational approximation of a rate given as a floating-point number, for fields
// that store a rate as a whole-number pair (timescale and sample duration,
// numerator and denominator of a TIFF rational).
#include <cstdint>

namespace k64 {

struct Fraction {
    int64_t numerator = 0;
    int64_t denominator = 1;
    bool operator==(const Fraction &) const = default;
};

// The fraction closest to `value` taken at its exact binary value, among those
// whose denominator is at most `maxDenominator` (ties go to the one found first
// by the continued-fraction expansion, the smaller denominator). 12.5 gives
// 25/2, 23.976 gives 2997/125, 0.01 gives 1/100. Throws std::range_error for a
// value that is not finite or whose magnitude is 2^62 or more.
Fraction float_to_fraction(double value, int64_t maxDenominator = 2147483647);

} // namespace k64
