#pragma once
// The one way numbers become text and are rounded, so that every message,
// preference and label agrees.
#include <QString>
#include <cstdint>

namespace k64 {

// Shortest text that reads back as the same double, with at least one digit
// after the point: 12.5, 0.0, 25.0, 1e+20 stays in the to_chars form.
QString formatNumber(double value);

// Rounds to `decimals` places; a tie on the exact binary value goes to the even
// neighbour (2.675 is stored below the half, so it rounds down to 2.67).
double roundDecimals(double value, int decimals);

// Nearest whole number, ties to the even one (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
int64_t roundHalfEven(double value);

// Parses a whole decimal text; false when it is not one.
bool parseInt(const QString &text, int64_t &out);
// Parses a decimal number text ("25", "23.976", "-1.5e3"); false when it is not one.
bool parseDouble(const QString &text, double &out);

} // namespace k64
