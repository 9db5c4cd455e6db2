#include "numfmt.h"

#include <array>
#include <charconv>
#include <cfenv>
#include <cmath>
#include <string>

namespace k64 {

QString formatNumber(double value)
{
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    std::string s(buf.data(), res.ptr);
    if (std::isfinite(value) && s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return QString::fromStdString(s);
}

double roundDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // to_chars with a precision prints the exact binary value correctly rounded,
    // ties to even, which is the rule wanted here.
    std::array<char, 512> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return value;
    double out = 0;
    std::from_chars(buf.data(), res.ptr, out);
    return out;
}

int64_t roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(old);
    if (r >= 9.2e18)
        return INT64_MAX;
    if (r <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(r);
}

namespace {

// Whole text as one number, an optional leading '+' allowed, surrounding
// white space ignored: "12abc" and "" are no numbers.
template <typename T>
bool parseWhole(const QString &text, T &out)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return false;
    const char *b = s.data();
    if (*b == '+')
        ++b;
    auto res = std::from_chars(b, s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

} // namespace

bool parseInt(const QString &text, int64_t &out) { return parseWhole(text, out); }

bool parseDouble(const QString &text, double &out) { return parseWhole(text, out) && std::isfinite(out); }

} // namespace k64
