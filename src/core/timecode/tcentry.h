#pragma once
// What a typed start timecode or offset amounts to. The entry dialog filters
// every keystroke through filterEntry(); the arrow nudge and the batch use
// labelValue() for the same label, so a label, its seconds and its sample
// position always agree, whichever way the label was entered.
#include <QString>
#include <cstdint>

namespace k64 {

enum class EntryFormat { Timecode, Seconds, Samples };

// The rates a typed value is worked out at.
struct EntryRates {
    QString framerate = QStringLiteral("25");
    int samrate = 48000;
};
// The project rate (`colorsystem`, "0" read as "25") at 48 kHz, replaced by the
// first loaded clip's frame rate and sample rate where it has them. A clip's
// "-1" (no video rate found) is no rate.
EntryRates entryRates(const QString &colorsystem, const QString &firstFps = QString(), int firstSamrate = 0);

// Typed timecode digits as a full label, filled from the right: "1" gives
// 00:00:00:01, "12345" 00:01:23:45; ";" before the frames when `colorsystem`
// is a drop-frame rate. Fields are not range-checked.
QString formatTC(const QString &text, const QString &colorsystem);

struct EntryValue {
    QString shown;       // the field's text after filtering
    bool valid = false;  // false: the value makes no timecode at the rates
    QString label;       // the timecode label, or "bad form"
    double secs = 0;
    int64_t samples = 0;
    // The seconds as the dialog previews them: 4 decimals, shortest form.
    QString secsText() const;
};

// The field's new text filtered for `format` and its value at `rates`. A start
// and an offset count their samples alike, from 0: 01:00:00:00 at 48 kHz is
// 172800000 samples, as bext and iXML hold a start and as an offset adds.
EntryValue filterEntry(const QString &text, EntryFormat format, const EntryRates &rates, const QString &colorsystem);

// The value of a whole label at `rates`, as the dialog gives it for that label.
EntryValue labelValue(const QString &label, const EntryRates &rates);

} // namespace k64
