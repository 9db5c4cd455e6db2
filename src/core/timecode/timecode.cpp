/*
 * Timecode holds a signed frame count with two rate texts: the text as given and its normalised
 * form. init checks the sample rate, normalises the rate through setFramerate, then takes the
 * count from the first Start field that is set. Labels become counts through parse_timecode and
 * labelToCount. Counts become labels through countToLabel after wrapping the count to one day.
 * Arithmetic builds a new Timecode through withCount, using checked add and mul. Seconds and
 * samples come from the count, with a 1000/1001 factor when the rate text contains a '.'.
 */
#include "timecode.h"

#include "common/numfmt.h"
#include "timecode/checkedmath.h"
#include "timecode/dropframe.h"

#include <cmath>

namespace k64 {

namespace {

using checked::floorDiv;
using checked::floorMod;

// Frames beyond this would overflow the label arithmetic; no real clip is near it.
constexpr double kMaxFrames = 9.0e15;

// Turns seconds × rate into a whole frame count with roundHalfEven.
int64_t toFrames(double v)
{
    // NaN, infinities and magnitudes above kMaxFrames throw rather than reach the integer
    // conversion.
    if (!std::isfinite(v) || std::fabs(v) > kMaxFrames)
        throw TimecodeError(Reason::translate("k64::Timecode", "value out of range for a timecode"));
    return roundHalfEven(v);
}

} // namespace

Timecode::Timecode(const QString &framerate, const Start &start, int samrate) : m_samrate(samrate)
{
    init(framerate, start);
}

Timecode::Timecode(int framerate, const Start &start, int samrate) : m_samrate(samrate)
{
    init(QString::number(framerate), start);
}

Timecode::Timecode(double framerate, const Start &start, int samrate) : m_samrate(samrate)
{
    init(formatNumber(framerate), start);
}

void Timecode::init(const QString &rate, const Start &start)
{
    if (m_samrate <= 0)
        throw TimecodeError(Reason::translate("k64::Timecode", "sample rate must be positive"));
    // Reset here because setFramerate only ever switches these flags on.
    m_dropFrame = m_msFrame = m_fractionFrame = false;
    setFramerate(rate);
    // Keeps the rate text as given, such as "29.97d" or "24000/1001". secs(), sam() and the + and
    // - operators read it, while m_framerate is the normalised form.
    m_exactFramerate = rate;
    // Precedence is label, then frames, then seconds, then samples. A seconds value of 0 still
    // counts as given.
    if (!start.timecode.isEmpty())
        frames = tc_to_frames(start.timecode);
    else if (start.frames)
        frames = *start.frames;
    else if (start.seconds)
        frames = float_to_frames(*start.seconds);
    else if (start.samples)
        frames = float_to_frames(samples_to_seconds(*start.samples));
    else
        frames = 0;
}

void Timecode::setFramerate(const QString &input)
{
    QString text = input;
    // A 'd' anywhere, in either case, means drop-frame and is removed before the number is read.
    if (text.contains(QLatin1Char('d'), Qt::CaseInsensitive)) {
        m_dropFrame = true;
        text.remove(QLatin1Char('d'), Qt::CaseInsensitive);
    }
    text = text.trimmed();
    // A ratio is divided and rounded to 2 decimals. A whole result becomes integer text:
    // "30000/1000" gives "30", and "30000/1001" gives "29.97", which the table maps to 30.
    if (text.contains('/')) {
        const int slash = text.indexOf('/');
        double num = 0, den = 0;
        if (!parseDouble(text.left(slash), num) || !parseDouble(text.mid(slash + 1), den) || den == 0)
            throw TimecodeError(Reason::translate("k64::Timecode", "bad frame rate: %1").arg(input));
        const double q = roundDecimals(num / den, 2);
        if (!std::isfinite(q))
            throw TimecodeError(Reason::translate("k64::Timecode", "bad frame rate: %1").arg(input));
        if (q == std::floor(q) && std::fabs(q) < 1e15)
            text = QString::number(int64_t(q));
        else
            text = formatNumber(q);
    }
    // Millisecond mode: 1000 frames per second, shown with a '.' and three frame digits.
    if (text == QLatin1String("ms") || text == QLatin1String("1000")) {
        m_msFrame = true;
        m_framerate = QStringLiteral("1000");
        m_intFramerate = 1000;
        return;
    }
    // These texts get their nominal whole rate directly. Any other text goes through the number
    // parse below.
    static const struct { const char *text; int n; } table[] = {
        {"29.97", 30}, {"59.94", 60}, {"47.952", 48}, {"48", 48}, {"50", 50}, {"60", 60}, {"23.976", 24}};
    for (const auto &row : table) {
        if (text == QLatin1String(row.text)) {
            m_framerate = text;
            m_intFramerate = row.n;
            return;
        }
    }
    double value = 0;
    if (!parseDouble(text, value))
        throw TimecodeError(Reason::translate("k64::Timecode", "bad frame rate: %1").arg(input));
    if (value > 1e6)
        throw TimecodeError(Reason::translate("k64::Timecode", "frame rate out of range: %1").arg(input));
    // Other rates round to their nominal whole rate: "25.0" gives 25, with m_framerate kept as
    // "25.0". A rate that rounds below 1, such as "0.4", is refused.
    const int64_t n = roundHalfEven(value);
    if (n < 1)
        throw TimecodeError(Reason::translate("k64::Timecode", "frame rate must be at least 1: %1").arg(input));
    m_framerate = text;
    m_intFramerate = int(n);
}

double Timecode::rateValue() const
{
    double r = 0;
    parseDouble(m_framerate, r);
    return r;
}

int64_t Timecode::dropCount() const
{
    // Frames dropped per minute: 29.97 gives 1.998, rounded to 2, and 59.94 gives 4.
    return m_dropFrame ? roundHalfEven(rateValue() * 0.066666) : 0;
}

std::array<int64_t, 4> Timecode::parse_timecode(const QString &text)
{
    QString t = text;
    // ';' and '.' are read as separators. There must be exactly four fields, each of 1 to 12 ASCII
    // digits. The 12-digit limit keeps toLongLong inside int64.
    t.replace(';', ':').replace('.', ':');
    const QStringList parts = t.split(':');
    if (parts.size() != 4)
        throw TimecodeError(Reason::translate("k64::Timecode", "not a timecode: %1").arg(text));
    std::array<int64_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const QString p = parts[i].trimmed();
        bool digits = !p.isEmpty();
        for (QChar c : p)
            digits = digits && c >= '0' && c <= '9';
        if (!digits || p.size() > 12)
            throw TimecodeError(Reason::translate("k64::Timecode", "not a timecode: %1").arg(text));
        out[i] = p.toLongLong();
    }
    return out;
}

int64_t Timecode::tc_to_frames(const QString &text)
{
    auto [h, m, s, f] = parse_timecode(text);
    // A single '.' outside millisecond mode reads the tail as a fraction of a second.
    // "00:00:01.48" at 25 fps gives frame 12 of second 1. It also switches this object to fraction
    // output for toString.
    if (text.count('.') == 1 && !m_msFrame) {
        m_fractionFrame = true;
        const QString digits = text.mid(text.indexOf('.') + 1).trimmed();
        double frac = 0;
        if (!parseDouble(QStringLiteral("0.") + digits, frac))
            throw TimecodeError(Reason::translate("k64::Timecode", "not a timecode: %1").arg(text));
        f = roundHalfEven(frac * rateValue());
    }
    return labelToCount({h, m, s, f}, m_intFramerate, dropCount());
}

std::array<double, 4> Timecode::frames_to_tc(int64_t count) const
{
    const int64_t n = m_intFramerate;
    // The count is wrapped into one day by floorMod, so a negative count gives a label near the
    // end of the day. Only the label wraps, never frames.
    const LabelFields l = countToLabel(floorMod(count, countPerDay(n, dropCount())), n, dropCount());
    // In fraction mode the frame field becomes a fraction of a second to 3 decimals: 12 frames at
    // 25 fps is 0.48.
    const double frameField = m_fractionFrame ? roundDecimals(double(l[3]) / double(n), 3) : double(l[3]);
    return {double(l[0]), double(l[1]), double(l[2]), frameField};
}

QString Timecode::frame_delimiter() const
{
    if (m_dropFrame)
        return QStringLiteral(";");
    if (m_msFrame || m_fractionFrame)
        return QStringLiteral(".");
    return QStringLiteral(":");
}

QString Timecode::tc_to_string(int64_t hrs, int64_t mins, int64_t secs, double frs) const
{
    if (m_fractionFrame) {
        // Seconds and fraction print together: 1 + 0.48 gives "01.480", so the label reads
        // "00:00:01.480".
        return QString::asprintf("%02lld:%02lld:", (long long)hrs, (long long)mins) +
               QString::asprintf("%06.3f", double(secs) + frs);
    }
    const QString head = QString::asprintf("%02lld:%02lld:%02lld", (long long)hrs, (long long)mins, (long long)secs);
    const QString tail = QString::asprintf(m_msFrame ? "%03lld" : "%02lld", (long long)frs);
    return head + frame_delimiter() + tail;
}

QString Timecode::toString() const
{
    const auto f = frames_to_tc(frames);
    return tc_to_string(int64_t(f[0]), int64_t(f[1]), int64_t(f[2]), f[3]);
}

int64_t Timecode::float_to_frames(double seconds) const
{
    // Uses the normalised rate text. At "29.97", 1 second is 1/1.001 × 30 = 29.97, rounded to 30
    // frames.
    const double s = m_framerate.contains('.') ? seconds / 1.001 : seconds;
    return toFrames(s * m_intFramerate);
}

double Timecode::secs() const
{
    const double base = double(frames) / m_intFramerate;
    // 30 frames at "29.97" gives 1.0 × 1.001 = 1.001 seconds.
    return m_exactFramerate.contains('.') ? base * 1.001 : base;
}

int64_t Timecode::sam() const
{
    // frames × rate denominator × sample rate ÷ rate numerator, cut, in whole
    // numbers: the samples since midnight before the frame starts, counted
    // from 0 as bext and iXML hold them (01:00:00:00 at 25 fps and 48 kHz is
    // 172800000). Through floating point 00:00:08:01 at 25 fps lands a hair
    // below 385920 and is cut to 385919. A rate whose text has a "." is
    // n × 1000 / 1001 frames per second.
    const __int128 den = m_exactFramerate.contains('.') ? 1001 : 1000;
    const __int128 num = __int128(m_intFramerate) * 1000;
    const __int128 v = __int128(frames) * den * m_samrate;
    // Division rounding down for negative counts too: v = −1 with num = 25000 gives −1, not 0.
    const __int128 q = v >= 0 ? v / num : -((-v + num - 1) / num);
    // The bound sits below the int64 limit, so the cast below cannot overflow.
    if (q > __int128(9000000000000000000LL) || q < -__int128(9000000000000000000LL))
        throw TimecodeError(Reason::translate("k64::Timecode", "sample position out of range"));
    return int64_t(q);
}

Timecode Timecode::withCount(int64_t count, const QString &rate) const
{
    // The new value goes through the constructor, so it keeps the sample rate but not fraction
    // mode or any flag set after construction.
    Timecode t(rate, Start{{}, count, {}, {}}, m_samrate);
    return t;
}

int64_t Timecode::operandFrames(const QVariant &o) const
{
    // A Timecode operand gives its frame count, and its rate is ignored. The listed whole-number
    // types give their value. Every other type throws.
    if (o.canConvert<Timecode>() && o.userType() == qMetaTypeId<Timecode>())
        return o.value<Timecode>().frames;
    switch (o.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return o.toLongLong();
    default:
        throw TimecodeError(QStringLiteral("Type %1 not supported for arithmetic.")
                                .arg(QLatin1String(o.typeName() ? o.typeName() : "None")));
    }
}

// + and - rebuild at the rate text as given, while * and times rebuild at the normalised
// m_framerate.
Timecode Timecode::operator+(int64_t n) const { return withCount(checked::add(frames, n), m_exactFramerate); }
Timecode Timecode::operator-(int64_t n) const
{
    // INT64_MIN has no positive counterpart, so negating it would overflow.
    if (n == INT64_MIN)
        throw TimecodeError(Reason::translate("k64::Timecode", "timecode arithmetic out of range"));
    return withCount(checked::add(frames, -n), m_exactFramerate);
}
Timecode Timecode::operator*(int64_t n) const { return withCount(checked::mul(frames, n), m_framerate); }

Timecode Timecode::plus(const QVariant &o) const { return withCount(checked::add(frames, operandFrames(o)), m_exactFramerate); }
// Goes through operator- so that the INT64_MIN check applies here too.
Timecode Timecode::minus(const QVariant &o) const { return operator-(operandFrames(o)); }
Timecode Timecode::times(const QVariant &o) const { return withCount(checked::mul(frames, operandFrames(o)), m_framerate); }

bool Timecode::operator==(const QString &text) const
{
    // The text is parsed at this value's normalised rate and sample rate. Equality then also needs
    // the two rate texts to match.
    return *this == Timecode::fromLabel(m_framerate, text, m_samrate);
}

bool Timecode::operator>=(const QString &text) const
{
    // Only the frame counts are compared. The rate texts are not checked, unlike the Timecode
    // overload.
    return frames >= Timecode::fromLabel(m_framerate, text, m_samrate).frames;
}

bool Timecode::operator<=(const QString &text) const
{
    return frames <= Timecode::fromLabel(m_framerate, text, m_samrate).frames;
}

} // namespace k64
