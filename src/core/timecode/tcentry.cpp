/*
 * Turns the raw text of the start or offset field into its filtered text and its value. Each
 * format (timecode digits, decimal seconds, sample count) has its own filter. The filtered text is
 * then valued through Timecode and ExactTime at the given rates. Any TimecodeError becomes an
 * invalid value labelled "bad form" that keeps the filtered text. The timecode path expands the
 * digits with formatTC and values the result through labelValue, the same function that values
 * labels entered elsewhere.
 */
#include "tcentry.h"

#include "common/numfmt.h"
#include "timecode/exacttime.h"
#include "timecode/timecode.h"

#include <optional>

namespace k64 {

namespace {

// ASCII only. QChar::isDigit would also pass digits of other scripts.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

const QString kBadForm = QStringLiteral("bad form");

// valid stays false, and secs and samples stay 0.
EntryValue invalid(const QString &shown)
{
    EntryValue v;
    v.shown = shown;
    v.label = kBadForm;
    return v;
}

// The field text of the timecode format: digits in pairs, the separator
// between them, and a separator typed last kept at the end.
QString timecodeField(const QString &text, bool drop)
{
    QString t = text;
    // A typed ',' or '.' means "00". "1." becomes "100", so the 1 moves up a field.
    t.replace(QLatin1Char(','), QStringLiteral("00")).replace(QLatin1Char('.'), QStringLiteral("00"));
    QString accepted;
    for (QChar c : t)
        if (isAsciiDigit(c) || c == QLatin1Char(':') || (drop && c == QLatin1Char(';')))
            accepted += c;
    const bool separatorLast = accepted.endsWith(QLatin1Char(':')) || accepted.endsWith(QLatin1Char(';'));
    QString digits;
    for (QChar c : accepted)
        if (isAsciiDigit(c))
            digits += c;
    // Only the last 8 digits are kept. "123456789" shows as "23:45:67:89".
    digits = digits.right(8);
    const QChar sep = drop ? QLatin1Char(';') : QLatin1Char(':');
    QString shown;
    // A separator goes before each digit pair after the first: "12345" gives "12:34:5".
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 2 == 0)
            shown += sep;
        shown += digits[i];
    }
    // A separator typed last stays until the frames are reached. "12" then ":" shows "12:", but
    // "12:34:56:78" gets nothing added.
    if (separatorLast && !shown.isEmpty() && !shown.endsWith(sep) && shown.size() < 9)
        shown += sep;
    return shown;
}

// The field text of the seconds format: one decimal point, the one typed last.
QString secondsField(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    QString accepted;
    for (QChar c : t)
        if (isAsciiDigit(c) || c == QLatin1Char('.'))
            accepted += c;
    // The first '.' is removed until one remains, so the last one typed wins: "1.5.2" gives
    // "15.2".
    while (accepted.count(QLatin1Char('.')) > 1)
        accepted.remove(accepted.indexOf(QLatin1Char('.')), 1);
    return accepted;
}

QString samplesField(const QString &text)
{
    QString accepted;
    for (QChar c : text)
        if (isAsciiDigit(c))
            accepted += c;
    return accepted;
}

} // namespace

EntryRates entryRates(const QString &colorsystem, const QString &firstFps, int firstSamrate)
{
    EntryRates r;
    // A project rate of "0" or none counts as 25 fps.
    r.framerate = colorsystem == QLatin1String("0") || colorsystem.isEmpty() ? QStringLiteral("25") : colorsystem;
    // A clip's own rate replaces the project rate.
    if (!firstFps.isEmpty() && firstFps != QLatin1String("-1"))
        r.framerate = firstFps;
    if (firstSamrate > 0)
        r.samrate = firstSamrate;
    return r;
}

QString formatTC(const QString &text, const QString &colorsystem)
{
    QString t = text;
    // Separators and signs are dropped, so "-1" is read as "1".
    for (QChar c : {QLatin1Char(';'), QLatin1Char(':'), QLatin1Char('+'), QLatin1Char('-')})
        t.remove(c);
    // Digits are filled from the right: "12345" becomes "00012345" and then "00:01:23:45".
    t = t.right(8).rightJustified(8, QLatin1Char('0'));
    // This ';' follows colorsystem, while the field filter in filterEntry follows rates.framerate.
    const QString last = colorsystem.contains(QLatin1Char('d')) ? QStringLiteral(";") : QStringLiteral(":");
    return t.mid(0, 2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char(':') + t.mid(4, 2) + last + t.mid(6, 2);
}

// Rounds to 4 decimals first, then formats with formatNumber.
QString EntryValue::secsText() const { return formatNumber(roundDecimals(secs, 4)); }

EntryValue labelValue(const QString &label, const EntryRates &rates)
{
    try {
        const Timecode tc = Timecode::fromLabel(rates.framerate, label, rates.samrate);
        EntryValue v;
        v.shown = label;
        v.valid = true;
        v.label = tc.toString();
        v.secs = tc.secs();
        // Samples are floored from the exact time of the frame count at the sample rate.
        v.samples = ExactTime::ofFrames(tc.frames, tc).floorSamples(rates.samrate);
        return v;
    } catch (const TimecodeError &) {
        return invalid(label);
    }
}

EntryValue filterEntry(const QString &text, EntryFormat format, const EntryRates &rates, const QString &colorsystem)
{
    switch (format) {
    case EntryFormat::Timecode: {
        const QString shown = timecodeField(text, rates.framerate.contains(QLatin1Char('d')));
        // labelValue sets shown to the full label. It is put back to the typed text so the field
        // keeps partial input. An empty field is valued as 00:00:00:00.
        EntryValue v = labelValue(formatTC(shown, colorsystem), rates);
        v.shown = shown;
        return v;
    }
    case EntryFormat::Seconds: {
        const QString shown = secondsField(text);
        try {
            // Text that ExactTime::ofDecimal cannot read falls back to a default-constructed
            // ExactTime rather than failing.
            const ExactTime secs = ExactTime::ofDecimal(shown).value_or(ExactTime());
            EntryValue v;
            v.shown = shown;
            v.secs = secs.seconds();
            v.label = Timecode::fromSeconds(rates.framerate, v.secs, rates.samrate).toString();
            v.samples = secs.floorSamples(rates.samrate);
            v.valid = true;
            return v;
        } catch (const TimecodeError &) {
            return invalid(shown);
        }
    }
    case EntryFormat::Samples: {
        const QString shown = samplesField(text);
        int64_t samples = 0;
        // An empty field counts as 0 samples. Digits that parseInt refuses make the value invalid.
        if (!shown.isEmpty() && !parseInt(shown, samples))
            return invalid(shown);
        try {
            EntryValue v;
            v.shown = shown;
            v.samples = samples;
            v.secs = ExactTime::ofSamples(samples, rates.samrate).seconds();
            v.label = Timecode::fromSamples(rates.framerate, double(samples), rates.samrate).toString();
            v.valid = true;
            return v;
        } catch (const TimecodeError &) {
            return invalid(shown);
        }
    }
    }
    // Reached only for a format value outside the three enumerators.
    return invalid(text);
}

} // namespace k64
