/*
 * Turns frame-rate texts and typed start timecodes into a checked rate, label and frame number,
 * and builds the bytes of a QuickTime timecode track from them. timecodeRate is the single parser:
 * startTimecode calls it directly, and entryRate first turns an entry's timescale and frame
 * duration back into text, so every rate meets the same nominal-rate and drop-frame rules.
 * startAtRate re-expresses an existing start at another rate. timecodeTimescale picks the media
 * timescale that timecodeTrack then lays the atoms out with, nesting them bottom-up through the
 * box helpers. timecodeEntryWithReel rewrites an existing stsd body rather than building a whole
 * track.
 */
#include "tmcdtrack.h"

#include "common/fraction.h"
#include "common/numfmt.h"
#include "io/bytes.h"
#include "timecode/dropframe.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <numeric>

namespace k64 {

namespace {

// Held as 64 bits so that comparisons against 64-bit products and durations cannot wrap.
constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

QByteArray u16(uint16_t v) { return encodeU16(v, Endian::Big); }
QByteArray u32(uint32_t v) { return encodeU32(v, Endian::Big); }
QByteArray u64(uint64_t v) { return encodeU64(v, Endian::Big); }

// The size counts the atom's own 8-byte header, so an empty body gives a size of 8.
QByteArray box(const char *type, const QByteArray &body) { return u32(uint32_t(8 + body.size())) + QByteArray(type, 4) + body; }
QByteArray fullBox(const char *type, int version, uint32_t flags, const QByteArray &body)
{
    // The version goes in the top byte and the flags in the low 24 bits: version 1 with flags 2
    // gives 0x01000002.
    return box(type, u32((uint32_t(version) << 24) | (flags & 0xFFFFFF)) + body);
}
// A length byte, then the bytes: "DataHandler" (11 bytes) is written as 0x0B followed by the text.
QByteArray pascal(const QByteArray &s) { return QByteArray(1, char(s.size())) + s; }

// The rates whose labels count 1000/1001 slower than their nominal rate.
struct SlowRate {
    const char *text;
    uint32_t num;
};
// Both spellings of each rate map to the same numerator over 1001, so "23.976" and "23.98" both
// read as 24000/1001.
constexpr SlowRate kSlowRates[] = {{"23.976", 24000}, {"23.98", 24000}, {"29.97", 30000}, {"47.952", 48000},
                                   {"47.95", 48000},  {"59.94", 60000}, {"95.904", 96000}, {"119.88", 120000}};

// Divides both by their gcd: 30000/1000 becomes 30/1 and 90000/3750 becomes 24/1.
void reduce(uint64_t &n, uint64_t &d)
{
    const uint64_t g = std::gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
}

// Throws with the reason the track field cannot hold `v`.
uint32_t fit32(uint64_t v, const QString &file, const char *what)
{
    if (v > kMax32)
        throw Error(file, Reason::translate("k64::QuickTime", "the timecode track's %1 (%2) does not fit in 32 bits").arg(QLatin1String(what)).arg(v));
    return uint32_t(v);
}

} // namespace

TimecodeRate timecodeRate(const QString &rateText, const QString &file)
{
    TimecodeRate r;
    r.text = rateText.trimmed();
    QString t = r.text;
    bool drop = false;
    // A trailing "d", in either case, asks for drop-frame; trimming again lets "29.97 d" read like
    // "29.97d".
    if (t.endsWith(QLatin1Char('d'), Qt::CaseInsensitive)) {
        drop = true;
        t.chop(1);
        t = t.trimmed();
    }
    auto bad = [&](const Reason &why) {
        return Error(file, Reason::translate("k64::QuickTime", "the frame rate \"%1\" cannot carry a timecode: %2").arg(rateText, why));
    };
    uint64_t num = 0, den = 1;
    bool known = false;
    // Names from the table give an exact fraction over 1001, not a rounded decimal.
    for (const SlowRate &s : kSlowRates) {
        if (t == QLatin1String(s.text)) {
            num = s.num;
            den = 1001;
            known = true;
        }
    }
    // The "n/d" form needs two positive integers and is taken as given, then reduced below.
    if (!known && t.contains(QLatin1Char('/'))) {
        int64_t n = 0, d = 0;
        if (!parseInt(t.section(QLatin1Char('/'), 0, 0).trimmed(), n) || !parseInt(t.section(QLatin1Char('/'), 1).trimmed(), d) ||
            n <= 0 || d <= 0)
            throw bad(Reason::translate("k64::QuickTime", "not a rate"));
        num = uint64_t(n);
        den = uint64_t(d);
        known = true;
    }
    if (!known) {
        double v = 0;
        if (!parseDouble(t, v) || !std::isfinite(v) || v <= 0)
            throw bad(Reason::translate("k64::QuickTime", "not a rate"));
        // Anything above a million is refused before it is turned into a fraction.
        if (v > 1e6)
            throw bad(Reason::translate("k64::QuickTime", "far above %1 fps").arg(kMaxTimecodeRate));
        // Any other decimal becomes a fraction num/den, then is reduced below like the other
        // forms.
        const Fraction f = float_to_fraction(v, 1000000);
        num = uint64_t(f.numerator);
        den = uint64_t(f.denominator);
    }
    reduce(num, den);
    // TimecodeRate stores both parts in 32 bits, so a larger part is refused rather than
    // truncated.
    if (num == 0 || num > kMax32 || den > kMax32)
        throw bad(Reason::translate("k64::QuickTime", "not a rate"));
    const double value = double(num) / double(den);
    // Halves round up, as ffmpeg reads a track's rate: 12.5 fps counts 13 frames a second.
    const int64_t nominal = den == 1001 ? int64_t(num / 1000) : int64_t(std::floor(value + 0.5));
    if (nominal < 1)
        throw bad(Reason::translate("k64::QuickTime", "below one frame per second"));
    if (nominal > kMaxTimecodeRate)
        throw bad(Reason::translate("k64::QuickTime", "above %1 fps, which points to a damaged sample table; give the frame rate (-fps on the command line)")
                      .arg(kMaxTimecodeRate));
    // Only 30000/1001 and 60000/1001 pass with drop-frame; "25d" or "23.976d" is refused.
    if (drop && !(den == 1001 && (num == 30000 || num == 60000)))
        throw bad(Reason::translate("k64::QuickTime", "drop-frame timecode exists only at 29.97 and 59.94 fps"));
    r.num = uint32_t(num);
    r.den = uint32_t(den);
    r.framesPerSecond = int(nominal);
    r.dropFrame = drop;
    return r;
}

StartTimecode startTimecode(const QString &rateText, const QString &typed, const QString &file)
{
    StartTimecode s;
    s.rate = timecodeRate(rateText, file);
    const TimecodeRate &r = s.rate;
    auto refuse = [&](const Reason &why) {
        return Error(file, Reason::translate("k64::QuickTime", "the timecode %1 cannot be counted at the frame rate \"%2\": %3").arg(typed, r.text, why));
    };
    // Hours, minutes and seconds take one or two digits and frames up to three (rates reach 240).
    // Any of ':', ';' or '.' separates, and the separator before the frames is captured to tell
    // which kind was typed.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})[:;.](\\d{1,2})[:;.](\\d{1,2})([:;.])(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch m = form.match(typed);
    if (!m.hasMatch())
        throw refuse(Reason::translate("k64::QuickTime", "not a timecode of the form HH:MM:SS:FF"));
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), sec = m.captured(3).toInt(), f = m.captured(5).toInt();
    if (h >= 24)
        throw refuse(Reason::translate("k64::QuickTime", "hours must be below 24"));
    if (mi >= 60)
        throw refuse(Reason::translate("k64::QuickTime", "minutes must be below 60"));
    if (sec >= 60)
        throw refuse(Reason::translate("k64::QuickTime", "seconds must be below 60"));
    // Frames count from 0 to the nominal rate minus one: at 25 fps, 24 is the last label and 25 is
    // refused.
    if (f >= r.framesPerSecond)
        throw refuse(Reason::translate("k64::QuickTime", "frames must be below %1").arg(r.framesPerSecond));
    const int64_t dropPerMinute = dropFramesPerMinute(r.framesPerSecond, r.dropFrame); // 2 at 29.97, 4 at 59.94
    // At 29.97d the labels 10:01:00;00 and 10:01:00;01 do not exist, while 10:10:00;00 does,
    // because every tenth minute keeps its first frames.
    if (dropPerMinute && sec == 0 && mi % 10 != 0 && f < dropPerMinute)
        throw refuse(Reason::translate("k64::QuickTime", "drop-frame timecode skips frames 00 to %1 at the start of every minute but every tenth")
                         .arg(dropPerMinute - 1, 2, 10, QLatin1Char('0')));
    // At most 24 hours at 240 fps, about 20.7 million frames, so the count fits in 32 bits.
    s.frameNumber = uint32_t(labelToCount({h, mi, sec, f}, r.framesPerSecond, dropPerMinute));
    const QChar last = r.dropFrame ? QLatin1Char(';') : QLatin1Char(':');
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // The label is rebuilt with two-digit fields and ':' throughout, with ';' before the frames
    // only at a drop-frame rate; "1:2:3:4" at 25 becomes 01:02:03:04.
    s.label = two(h) + QLatin1Char(':') + two(mi) + QLatin1Char(':') + two(sec) + last + two(f);
    // Only the rate decides drop-frame counting; a separator typed for the
    // other kind is said, so nobody takes the label for what it is not.
    const bool typedDrop = m.captured(4) == QLatin1String(";");
    // A '.' before the frames is neither kind and never draws a note.
    if (typedDrop != r.dropFrame && (typedDrop || m.captured(4) == QLatin1String(":")))
        s.note = (typedDrop ? QCoreApplication::translate("k64::QuickTime", "%1: the timecode %2 was typed as drop-frame, but %3 counts non-drop-frame: written as %4")
                            : QCoreApplication::translate("k64::QuickTime", "%1: the timecode %2 was typed as non-drop-frame, but %3 counts drop-frame: written as %4"))
                     .arg(file, typed.trimmed(), r.text, s.label);
    return s;
}

TimecodeRate entryRate(uint32_t timescale, uint32_t frameDuration, int framesPerSecond, bool dropFrame, const QString &file)
{
    // Both values are divisors below and in timecodeRate, so a zero is refused here.
    if (timescale == 0 || frameDuration == 0)
        throw Error(file, Reason::translate("k64::QuickTime", "a timecode track states no rate (timescale %1, frame duration %2)").arg(timescale).arg(frameDuration));
    // 30000/1001 stays as it is and becomes "29.97"; 25000/1000 reduces to 25/1 and becomes "25".
    uint64_t num = timescale, den = frameDuration;
    reduce(num, den);
    // The text the rest of the program knows a rate by: 25, 29.97d, 24000/1001 ...
    QString text;
    if (den == 1) {
        text = QString::number(num);
    } else if (den == 1001) {
        // The first table name with this numerator wins, so 24000 gives "23.976" rather than
        // "23.98".
        for (const SlowRate &s : kSlowRates)
            if (s.num == num && text.isEmpty())
                text = QLatin1String(s.text);
    }
    if (text.isEmpty())
        text = QStringLiteral("%1/%2").arg(num).arg(den);
    if (dropFrame)
        text += QLatin1Char('d');
    // Parsing the rebuilt text puts entry rates under the same bounds and drop-frame rule as typed
    // ones.
    TimecodeRate r = timecodeRate(text, file);
    // An entry stating 30 frames a second at 25/1 is refused, because its labels would not match
    // the rate.
    if (framesPerSecond != r.framesPerSecond)
        throw Error(file, Reason::translate("k64::QuickTime", "a timecode track counts %1 frames a second at a rate of %2, which no reader labels alike")
                              .arg(framesPerSecond)
                              .arg(r.text));
    return r;
}

bool sameCounting(const TimecodeRate &a, const TimecodeRate &b)
{
    // Cross-multiplied in 64 bits, so 30000/1001 and 60000/2002 compare equal without any
    // division.
    return uint64_t(a.num) * b.den == uint64_t(b.num) * a.den && a.framesPerSecond == b.framesPerSecond && a.dropFrame == b.dropFrame;
}

StartTimecode startAtRate(const StartTimecode &start, const TimecodeRate &rate, const QString &file, const QString &where)
{
    const TimecodeRate &from = start.rate;
    // The start's label split into hours, minutes, seconds and frames at its own rate; index 3
    // holds the frames.
    const LabelFields l = countToLabel(start.frameNumber, from.framesPerSecond, dropFramesPerMinute(from.framesPerSecond, from.dropFrame));
    int64_t frames = l[3];
    if (rate.framesPerSecond != from.framesPerSecond)
        frames = frames * rate.framesPerSecond / from.framesPerSecond;
    const int64_t dropPerMinute = dropFramesPerMinute(rate.framesPerSecond, rate.dropFrame);
    // A label the new rate skips moves to the minute's first real frame: 10:01:00:00 from 25
    // becomes 10:01:00;02 at 29.97d.
    if (dropPerMinute && l[2] == 0 && l[1] % 10 != 0 && frames < dropPerMinute)
        frames = dropPerMinute;
    StartTimecode s;
    s.rate = rate;
    // Hours, minutes and seconds carry over unchanged; only the frame number is recounted at the
    // new rate.
    s.frameNumber = uint32_t(labelToCount({l[0], l[1], l[2], frames}, rate.framesPerSecond, dropPerMinute));
    auto two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    s.label = two(l[0]) + QLatin1Char(':') + two(l[1]) + QLatin1Char(':') + two(l[2]) + (rate.dropFrame ? QLatin1Char(';') : QLatin1Char(':')) +
              two(frames);
    // The note is set only when the text differs, so a change of separator alone also draws one.
    if (s.label != start.label)
        s.note = (rate.dropFrame ? QCoreApplication::translate("k64::QuickTime", "%1: %2 counts %3 frames a second drop-frame: %4 written there as %5")
                                 : QCoreApplication::translate("k64::QuickTime", "%1: %2 counts %3 frames a second non-drop-frame: %4 written there as %5"))
                     .arg(file, where, QString::number(rate.framesPerSecond), start.label, s.label);
    return s;
}

uint32_t timecodeTimescale(const TimecodeRate &rate, uint32_t preferred)
{
    // `preferred` is kept when one frame is a whole number of its units: 30000 at 30000/1001 gives
    // 1001 units a frame, and 600 at 25/1 gives 24.
    if (preferred > 0 && (uint64_t(preferred) * rate.den) % rate.num == 0 && uint64_t(preferred) * rate.den / rate.num > 0)
        return preferred;
    // A whole rate counts in thousandths of a second: 25 gives 25000.
    if (rate.den == 1 && uint64_t(rate.num) * 1000 <= kMax32)
        return rate.num * 1000;
    // Otherwise the numerator, times 1000 when below 512: 30000/1001 stays 30000, and 25/2 gives
    // 25000, so a frame lasts 2000 units. Both choices make num * den / num whole, which
    // timecodeTrack checks.
    uint64_t ts = rate.num;
    if (ts < 512 && ts * 1000 <= kMax32)
        ts *= 1000;
    return uint32_t(ts);
}

// Four bytes, big-endian, as stsz in timecodeTrack declares.
QByteArray timecodeSample(uint32_t frameNumber) { return u32(frameNumber); }

QByteArray timecodeEntryWithReel(const QByteArray &stsd, const QString &reel, const QString &file)
{
    auto refuse = [&](const Reason &why) {
        return Error(file, Reason::translate("k64::QuickTime", "the reel name cannot be written into the timecode track: %1").arg(why));
    };
    // version and flags, count; the entry's size and type, then 26 bytes of fields.
    constexpr int kFixed = 26;
    // The first 16 bytes are version and flags, the entry count, and the entry's size and type.
    if (stsd.size() < 16 + kFixed)
        throw refuse(Reason::translate("k64::QuickTime", "its sample entry is too short"));
    // Exactly one entry is accepted; a table with several is refused.
    if (getU32(stsd, 4, Endian::Big) != 1)
        throw refuse(Reason::translate("k64::QuickTime", "it has %1 sample entries").arg(getU32(stsd, 4, Endian::Big)));
    // The entry's size must cover everything after the count, so no bytes lie beyond it.
    if (getU32(stsd, 8, Endian::Big) != uint32_t(stsd.size() - 8) || stsd.mid(12, 4) != "tmcd")
        throw refuse(Reason::translate("k64::QuickTime", "its sample entry is not one timecode entry filling the table"));
    const QByteArray rest = stsd.mid(16 + kFixed);
    QByteArray kept;
    int pos = 0;
    // Walks the atoms after the fixed fields, dropping every "name" atom and keeping the rest in
    // order; the first size that is below 8 or runs past the end stops the walk.
    while (rest.size() - pos >= 8) {
        const uint32_t size = getU32(rest, pos, Endian::Big);
        if (size < 8 || size > uint32_t(rest.size() - pos))
            break;
        if (rest.mid(pos + 4, 4) != "name")
            kept += rest.mid(pos, int(size));
        pos += int(size);
    }
    const QByteArray tail = rest.mid(pos);
    // What follows the last whole atom must be zero bytes only, such as the two that end an entry.
    if (tail.count('\0') != tail.size())
        throw refuse(Reason::translate("k64::QuickTime", "its sample entry holds bytes that are no atoms"));
    const QByteArray name = reel.toUtf8();
    // The name atom stores the length in 16 bits.
    if (name.size() > 0xFFFF)
        throw Error(file, Reason::translate("k64::QuickTime", "the reel name is longer than a timecode track can hold"));
    // The 26 fixed bytes (flags, timescale, frame duration, frame count) are copied unchanged.
    QByteArray body = stsd.mid(16, kFixed);
    if (!name.isEmpty())
        body += box("name", u16(uint16_t(name.size())) + u16(0) + name);
    // The two zero bytes that end an entry without atoms end nothing once it
    // holds one: left after the name, readers that walk the atoms (exiftool)
    // stop at them and find no reel name.
    body += kept + (!name.isEmpty() && tail.size() < 8 ? QByteArray() : tail);
    // An entry that held nothing after its fields keeps the two zero bytes QuickTime ends it with.
    if (name.isEmpty() && kept.isEmpty() && tail.isEmpty())
        body += u16(0);
    // The first 8 bytes (version, flags, count) are kept; box() recomputes the entry's size.
    return stsd.left(8) + box("tmcd", body);
}

QByteArray timecodeTrack(const TimecodeTrackFields &fields, const QString &file)
{
    const TimecodeRate &rate = fields.start.rate;
    // The frame duration below must be a whole number of units, which timecodeTimescale
    // guarantees.
    if (fields.timescale == 0 || (uint64_t(fields.timescale) * rate.den) % rate.num != 0)
        throw Error(file, Reason::translate("k64::QuickTime", "internal: the timecode track's timescale %1 does not count whole frames at %2").arg(fields.timescale).arg(rate.text));
    // A timescale of 30000 at 30000/1001 gives 1001.
    const uint32_t frameDuration = fit32(uint64_t(fields.timescale) * rate.den / rate.num, file, "frame duration");
    // Version-1 headers, with 64-bit times and durations, are used only when a duration exceeds 32
    // bits.
    const bool longTrack = fields.trackDuration > kMax32;
    const bool longMedia = fields.mediaDuration > kMax32;
    // One sample spans the whole movie; its duration field has 32 bits only.
    const uint32_t sampleDuration = fit32(fields.mediaDuration, file, "duration");

    // The identity matrix: 1.0 in 16.16 fixed point on the diagonal and 1.0 in 2.30 for the last
    // entry.
    const QByteArray matrix = u32(0x00010000) + u32(0) + u32(0) + u32(0) + u32(0x00010000) + u32(0) + u32(0) + u32(0) + u32(0x40000000);
    // In the movie but not enabled: a timecode track is read, never shown.
    QByteArray tkhd;
    if (longTrack)
        tkhd = fullBox("tkhd", 1, 2, u64(0) + u64(0) + u32(fields.trackId) + u32(0) + u64(fields.trackDuration) + u64(0) + u16(0) + u16(0) + u16(0) +
                                         u16(0) + matrix + u32(0) + u32(0));
    else
        tkhd = fullBox("tkhd", 0, 2, u32(0) + u32(0) + u32(fields.trackId) + u32(0) + u32(uint32_t(fields.trackDuration)) + u64(0) + u16(0) +
                                         u16(0) + u16(0) + u16(0) + matrix + u32(0) + u32(0));
    // One edit spanning the track from media time 0, at rate 1.0 in 16.16 fixed point.
    const QByteArray elst = longTrack ? fullBox("elst", 1, 0, u32(1) + u64(fields.trackDuration) + u64(0) + u32(0x00010000))
                                      : fullBox("elst", 0, 0, u32(1) + u32(uint32_t(fields.trackDuration)) + u32(0) + u32(0x00010000));
    const QByteArray mdhd = longMedia ? fullBox("mdhd", 1, 0, u64(0) + u64(0) + u32(fields.timescale) + u64(fields.mediaDuration) + u16(0) + u16(0))
                                      : fullBox("mdhd", 0, 0, u32(0) + u32(0) + u32(fields.timescale) + u32(uint32_t(fields.mediaDuration)) + u16(0) + u16(0));
    // The handler subtype "tmcd" is what marks this media as timecode.
    const QByteArray mediaHandler = fullBox("hdlr", 0, 0, QByteArray("mhlrtmcd") + u32(0) + u32(0) + u32(0) + pascal("TimeCodeHandler"));
    // The gmhd contents (gmin, text, and tcmi with its font) are fixed bytes; only the sample
    // entry and the tables carry this track's values.
    const QByteArray gmin = fullBox("gmin", 0, 0, u16(0x0040) + u16(0x8000) + u16(0x8000) + u16(0x8000) + u16(0) + u16(0));
    const QByteArray text = box("text", u16(1) + QByteArray(14, '\0') + u16(1) + QByteArray(14, '\0') + u16(0x4000) + u16(0));
    const QByteArray tcmi = fullBox("tcmi", 0, 0, u16(0) + u16(0) + u16(12) + u16(0) + QByteArray(6, '\0') + QByteArray(6, '\xff') +
                                                      pascal("Lucida Grande"));
    const QByteArray gmhd = box("gmhd", gmin + text + box("tmcd", tcmi));
    const QByteArray dataHandler = fullBox("hdlr", 0, 0, QByteArray("dhlrurl ") + u32(0) + u32(0) + u32(0) + pascal("DataHandler"));
    // One data reference with flags 1, so the sample lies in this same file.
    const QByteArray dinf = box("dinf", fullBox("dref", 0, 0, u32(1) + fullBox("url ", 0, 1, {})));

    const QByteArray reel = fields.reel.toUtf8();
    if (reel.size() > 0xFFFF)
        throw Error(file, Reason::translate("k64::QuickTime", "the reel name is longer than a timecode track can hold"));
    const uint32_t flags = rate.dropFrame ? 1 : 0;
    // 6 reserved bytes, data reference index 1, a reserved word, flags, timescale, frame duration,
    // the frames-a-second byte and a reserved byte: 26 bytes, the kFixed that
    // timecodeEntryWithReel expects.
    QByteArray entry = QByteArray(6, '\0') + u16(1) + u32(0) + u32(flags) + u32(fields.timescale) + u32(frameDuration) +
                       QByteArray(1, char(rate.framesPerSecond)) + QByteArray(1, '\0');
    // Either a name atom follows the fixed fields, or the two zero bytes that end an entry without
    // atoms.
    if (!reel.isEmpty())
        entry += box("name", u16(uint16_t(reel.size())) + u16(0) + reel);
    else
        entry += u16(0);
    const QByteArray stsd = fullBox("stsd", 0, 0, u32(1) + box("tmcd", entry));
    // One sample lasting the whole media duration.
    const QByteArray stts = fullBox("stts", 0, 0, u32(1) + u32(1) + u32(sampleDuration));
    // One chunk, starting at chunk 1, holding one sample that uses entry 1.
    const QByteArray stsc = fullBox("stsc", 0, 0, u32(1) + u32(1) + u32(1) + u32(1));
    // Every sample is 4 bytes, and there is one of them.
    const QByteArray stsz = fullBox("stsz", 0, 0, u32(4) + u32(1));
    // co64 is written only when the sample's offset exceeds 32 bits.
    const QByteArray chunk = fields.sampleOffset > kMax32 ? fullBox("co64", 0, 0, u32(1) + u64(fields.sampleOffset))
                                                        : fullBox("stco", 0, 0, u32(1) + u32(uint32_t(fields.sampleOffset)));
    const QByteArray stbl = box("stbl", stsd + stts + stsc + stsz + chunk);
    const QByteArray minf = box("minf", gmhd + dataHandler + dinf + stbl);
    const QByteArray mdia = box("mdia", mdhd + mediaHandler + minf);
    return box("trak", tkhd + box("edts", elst) + mdia);
}

} // namespace k64
