/*
 * Reads and rewrites the start timecode and reel name of DNG and ARRI image sequences.
 * listImageSequence gathers the frames and WAV files in the folder of a given frame.
 * readDngSequence and readArriSequence take the rate, timecode and reel name from the first frame
 * alone and work out the sequence's duration from its frame count. The plan functions only read:
 * each frame gets a FileTransaction with its own time address, counting on from the start frame,
 * and these transactions and the WAV plans are collected into one TransactionGroup that is
 * committed only after every file has been planned. A time address is four BCD bytes, frames
 * first.
 */
#include "imagesequence.h"

#include "common/numfmt.h"
#include "io/safewrite.h"
#include "formats/tiff/tiffreader.h"
#include "timecode/timecode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <cmath>

namespace k64 {

// ---------------------------------------------------------------- time address

QString dec2bin(QChar digit)
{
    // Anything but a digit, including a null QChar, gives "0000". A digit gives its 4-bit binary
    // form, for example '7' gives "0111".
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
        return QStringLiteral("0000");
    return QStringLiteral("%1").arg(digit.unicode() - '0', 4, 2, QLatin1Char('0'));
}

// Takes the digits at positions 0, 1, 3, 4, 6 and 7 and the last two characters, whatever the
// separators are. For example, "01:02:03:04" gives 0000 0001 0000 0010 0000 0011 0000 0100. A
// position past the label's end gives 0000.
QString tc2value(const QString &label)
{
    auto at = [&](int i) { return i >= 0 && i < label.size() ? label[i] : QChar(); };
    const int n = label.size();
    return dec2bin(at(0)) + dec2bin(at(1)) + dec2bin(at(3)) + dec2bin(at(4)) + dec2bin(at(6)) + dec2bin(at(7)) +
           dec2bin(at(n - 2)) + dec2bin(at(n - 1));
}

// For example, "01:02:03:04" packs to the bytes 04 03 02 01.
QByteArray packTimeAddress(const QString &label)
{
    const QString bits = tc2value(label);
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) // bits run hours first; the bytes frames first
        out[3 - i] = char(bits.mid(i * 8, 8).toUInt(nullptr, 2));
    return out;
}

// Reads the bytes from the fourth to the first, and prints each BCD byte in hex to get its two
// digits, so 04 03 02 01 gives "01:02:03:04". Bytes after the fourth are ignored.
QString unpackTimeAddress(const QByteArray &bytes, const QString &file)
{
    if (bytes.size() < 4)
        throw FormatError(file, Reason::translate("k64::Images", "the timecode holds fewer than 4 bytes"));
    QStringList parts;
    for (int i = 3; i >= 0; --i) {
        const uint8_t b = uint8_t(bytes[i]);
        if ((b >> 4) > 9 || (b & 0x0f) > 9)
            throw FormatError(file, Reason::translate("k64::Images", "the timecode byte %1 (hexadecimal) is not two decimal digits")
                                        .arg(b, 2, 16, QLatin1Char('0')));
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return parts.join(QLatin1Char(':'));
}

// Cuts the text to maxChars code points, then drops whole code points from the end until the UTF-8
// fits maxBytes, so no character is split. For example, "Ääb" with maxBytes 2 goes from 5 bytes to
// 4 to 2 and gives "Ä".
QByteArray cutUtf8(const QString &text, int maxChars, int maxBytes)
{
    QVector<uint> chars = text.toUcs4();
    if (chars.size() > maxChars)
        chars.resize(maxChars);
    QByteArray out = QString::fromUcs4(chars.constData(), chars.size()).toUtf8();
    while (out.size() > maxBytes && !chars.isEmpty()) {
        chars.removeLast();
        out = QString::fromUcs4(chars.constData(), chars.size()).toUtf8();
    }
    return out;
}

// Pads with zero bytes up to size. Each caller passes bytes no longer than size.
static QByteArray zeroFilled(QByteArray b, int size)
{
    b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

// ---------------------------------------------------------------- DNG reading

QString dngRateToFps(const QString &ratioText)
{
    // First match wins, in this order.
    static const QPair<const char *, const char *> kMap[] = {
        {"24000/1001", "23.976"}, {"48000/1001", "47.952"}, {"30000/1001", "29.97"},
        {"60000/1001", "59.94"},  {"30000/1000", "30"},
    };
    // A substring test where the first match wins, so "24000/1001" gives "23.976". Text that holds
    // none of the ratios is returned as it is.
    for (const auto &m : kMap) {
        if (ratioText.contains(QLatin1String(m.first)))
            return QString::fromLatin1(m.second);
    }
    return ratioText;
}

// An empty text counts as blank as well.
static bool isBlankDate(const QString &text)
{
    // EXIF writes an unknown date as blanks with the colons kept.
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
            return false;
    }
    return true;
}

DngFrameMeta readDngMeta(ByteSource &src)
{
    // Only these four tags are read from the frame.
    const TiffFile tiff = TiffFile::read(src, {kTagTimeCodes, kTagFrameRate, kTagReelName, kTagDateTimeDigitized});
    DngFrameMeta meta;
    if (const TiffTag *t = tiff.findExif(kTagDateTimeDigitized)) {
        const QString text = t->text();
        if (!isBlankDate(text)) {
            // The EXIF form is "YYYY:MM:DD HH:MM:SS". Date and time are kept apart, and
            // readDngSequence adds ":00" to the time.
            static const QRegularExpression form(QStringLiteral("^\\s*(\\d{4}:\\d{2}:\\d{2})\\s+(\\d{2}:\\d{2}:\\d{2})\\s*$"));
            const auto m = form.match(text);
            if (!m.hasMatch())
                throw FormatError(src.name(), Reason::translate("k64::Images", "DateTimeDigitized \"%1\" is not a date and a time").arg(text));
            meta.date = m.captured(1);
            meta.time = m.captured(2);
        }
    }
    if (const TiffTag *t = tiff.find(kTagTimeCodes)) {
        // The tag must be stored as bytes with at least 4 decoded. Only the first 4 bytes, one
        // time address, are read.
        if (tiffTypeSize(t->type) != 1)
            throw FormatError(src.name(), Reason::translate("k64::Images", "TimeCodes is not stored as bytes"));
        if (!t->decoded || t->raw.size() < 4)
            throw FormatError(src.name(), Reason::translate("k64::Images", "TimeCodes holds %1 bytes, fewer than a time address").arg(t->valueSize));
        meta.tc = unpackTimeAddress(t->raw.left(4), src.name());
    }
    // A reel name whose value did not decode is left unset rather than failing the read.
    if (const TiffTag *t = tiff.find(kTagReelName); t && t->decoded)
        meta.reelname = t->text();
    if (const TiffTag *t = tiff.find(kTagFrameRate)) {
        if (t->rationals.isEmpty())
            throw FormatError(src.name(), Reason::translate("k64::Images", "FrameRate is not a rational number"));
        // Only the first rational of the tag is used.
        meta.rateText = t->rationals.first().text();
    }
    return meta;
}

// ---------------------------------------------------------------- ARRI reading

void checkArriHeader(ByteReader &r)
{
    // The header-size field is a 32-bit value at kArriHeaderSize, so the bytes up to its end must
    // be there. Its value must then lie between kArriHeaderEnd and the file's size.
    r.require(0, kArriHeaderSize + 4, "ARRI frame header");
    if (r.bytes(0, 4) != QByteArrayLiteral("ARRI"))
        r.fail(Reason::translate("k64::Images", "not an ARRI frame: it does not start with the mark \"ARRI\""));
    const uint32_t headerSize = r.u32le(kArriHeaderSize);
    if (headerSize < kArriHeaderEnd || int64_t(headerSize) > r.size())
        r.fail(Reason::translate("k64::Images", "not an ARRI frame: its header size %1 is not between %2 bytes and the file's %3")
                   .arg(headerSize)
                   .arg(kArriHeaderEnd)
                   .arg(r.size()));
}

// Reads fixed offsets, with integers little-endian. The 4-byte time address is in the form
// unpackTimeAddress expects.
ArriHeader readArriHeader(ByteSource &src)
{
    ByteReader r(src);
    checkArriHeader(r);
    ArriHeader h;
    h.projectRate = r.u32le(kArriProjectRate);
    h.timeAddress = r.bytes(kArriTimecode, 4);
    h.timeBase = r.u32le(kArriTimeBase);
    h.reel = r.bytes(kArriReel, kArriReelBytes);
    return h;
}

// A substring test where the first match wins. For example, "23976" gives "23.976" and "29970"
// gives "29.97". Text that matches none gives an empty string, which readArriSequence treats as an
// unknown rate.
static QString arriFps(const QString &rateText)
{
    static const QPair<const char *, const char *> kMap[] = {
        {"23", "23.976"}, {"24", "24"}, {"25", "25"}, {"29", "29.97"}, {"30", "30"},
    };
    for (const auto &m : kMap) {
        if (rateText.contains(QLatin1String(m.first)))
            return QString::fromLatin1(m.second);
    }
    return {};
}

ArriFrameMeta readArriMeta(ByteSource &src)
{
    const ArriHeader h = readArriHeader(src);
    ArriFrameMeta meta;
    meta.tc = unpackTimeAddress(h.timeAddress, src.name());
    const QString project = QString::number(h.projectRate);
    // The project rate is used only when it is one of these five. Otherwise the time base is
    // tried.
    static const QStringList kRates{"23976", "24000", "25000", "29970", "30000"};
    meta.rateText = kRates.contains(project) ? project : QString::number(h.timeBase);
    meta.fps = arriFps(meta.rateText);

    // The state counts invalid and unfinished UTF-8 sequences. Any such sequence is an error, so
    // bad bytes never become replacement characters in the name.
    QTextCodec::ConverterState state;
    const QString reel = QTextCodec::codecForName("UTF-8")->toUnicode(h.reel.constData(), h.reel.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        throw FormatError(src.name(), Reason::translate("k64::Images", "the reel name bytes at offset %1 are not UTF-8 text").arg(kArriReel));
    meta.reelname = reel;
    // The field is zero-filled; the padding is not part of the name.
    while (meta.reelname.endsWith(QChar(0)))
        meta.reelname.chop(1);
    return meta;
}

// ---------------------------------------------------------------- sequences

ImageSequence listImageSequence(const QString &path)
{
    // The extension includes its dot, so "A001_0001.dng" gives ".dng". Every file in the folder
    // with that ending, in any case, counts as a frame. A name without a dot finds no frames and
    // throws.
    const QFileInfo fi(path);
    ImageSequence seq;
    seq.folder = fi.absolutePath();
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? name.mid(dot) : QString();
    QDir dir(seq.folder);
    if (!dir.exists())
        throw IoError(path, Reason::translate("k64::Images", "the folder cannot be listed"));
    // Hidden and system files are listed too, so that they can be matched.
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // The "._" companions that macOS leaves on exFAT cards end in ".dng"
        // too but are no frames; clip gathering passes over them the same way.
        if (entry.startsWith(QLatin1String("._")))
            continue;
        if (entry.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
            seq.wavlist << entry;
        if (!ext.isEmpty() && entry.endsWith(ext, Qt::CaseInsensitive))
            seq.imagelist << entry;
    }
    // The final order is std::sort's plain string order. Each frame's place in that order is its
    // distance from the start timecode when writing.
    std::sort(seq.imagelist.begin(), seq.imagelist.end());
    if (seq.imagelist.isEmpty())
        throw IoError(path, Reason::translate("k64::Images", "no frames ending in %1 in its folder").arg(ext));
    return seq;
}

// Duration and range of a sequence of `count` frames starting at `tc`.
static void fillTiming(SequenceInfo &info, int64_t count, const QString &file)
{
    try {
        // The length comes from the frame count at fps. The range runs from the start label's
        // seconds to that value plus the length.
        info.length = Timecode::fromFrames(info.fps, count).secs();
        const double start = Timecode::fromLabel(info.fps, info.tc).secs();
        info.range = {start, start + info.length};
    } catch (const TimecodeError &e) {
        throw FormatError(file, Reason::translate("k64::Images", "timecode %1 at frame rate %2: %3").arg(info.tc, info.fps, e.reason()));
    }
    // A rate that yields an infinite or NaN duration or start is refused.
    if (!std::isfinite(info.length) || !std::isfinite(info.range[0]))
        throw FormatError(file, Reason::translate("k64::Images", "the frame rate %1 gives no usable duration").arg(info.fps));
}

static QString firstFrame(const ImageSequence &seq) { return QDir(seq.folder).filePath(seq.imagelist.first()); }

SequenceInfo readDngSequence(const QString &path, const Notice &notice)
{
    SequenceInfo info;
    info.sequence = listImageSequence(path);
    const QString first = firstFrame(info.sequence);
    settleFile(first, notice);
    DngFrameMeta meta;
    {
        // The source lives only inside this block.
        FileSource src(first);
        meta = readDngMeta(src);
    }
    // The date and time are set together by readDngMeta, so time is present whenever date is.
    if (meta.date) {
        info.creationdate = *meta.date;
        info.creationtime = *meta.time + QStringLiteral(":00");
    }
    // A frame without TimeCodes starts at 00:00:00:00, and one without FrameRate is read at "25".
    info.tc = meta.tc.value_or(QStringLiteral("00:00:00:00"));
    info.reelname = meta.reelname;
    info.fps = meta.rateText ? dngRateToFps(*meta.rateText) : QStringLiteral("25");
    fillTiming(info, info.sequence.imagelist.size(), first);
    return info;
}

SequenceInfo readArriSequence(const QString &path, const QString &colorsystem, const Notice &notice)
{
    SequenceInfo info;
    info.sequence = listImageSequence(path);
    const QString first = firstFrame(info.sequence);
    settleFile(first, notice);
    ArriFrameMeta meta;
    {
        FileSource src(first);
        meta = readArriMeta(src);
    }
    info.tc = meta.tc;
    info.reelname = meta.reelname;
    info.fps = meta.fps;
    // An ARRI rate outside the five known ones falls back to the colorsystem setting, or to "25"
    // when that is empty or "0". The notice reports the rate that was chosen.
    if (info.fps.isEmpty()) {
        const QString &chosen = colorsystem;
        info.fps = chosen.isEmpty() || chosen == QLatin1String("0") ? QStringLiteral("25") : chosen;
        notice(QCoreApplication::translate("k64::Sequence", "%1: the ARRI frame rate %2 is none of 23.976, 24, 25, 29.97 and 30; the sequence is read at %3")
                    .arg(first, meta.rateText, info.fps));
    }
    fillTiming(info, info.sequence.imagelist.size(), first);
    return info;
}

// ---------------------------------------------------------------- writing

FileTransaction planDngFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel,
                             const std::optional<Fraction> &frameRate)
{
    // Reads three tags, then plans writes without touching the file. An empty timeAddress leaves
    // the timecode as it is. The returned transaction is empty when nothing needs to change.
    TiffFile tiff;
    {
        FileSource src(path);
        tiff = TiffFile::read(src, {kTagTimeCodes, kTagFrameRate, kTagReelName});
    }
    const Endian e = tiff.byteOrder;
    FileTransaction tx(path);
    if (!timeAddress.isEmpty()) {
        // A frame without the tag would need a new IFD to take one; it is
        // refused rather than left with its old start under an "ok".
        const TiffTag *t = tiff.find(kTagTimeCodes);
        if (!t)
            throw FormatError(path, Reason::translate("k64::Images", "the frame has no TimeCodes tag to hold a timecode, and none is added"));
        if (tiffTypeSize(t->type) != 1)
            throw FormatError(path, Reason::translate("k64::Images", "TimeCodes is not stored as bytes"));
        if (t->valueSize < 4)
            throw FormatError(path, Reason::translate("k64::Images", "TimeCodes holds %1 bytes, fewer than a time address").arg(t->valueSize));
        // Overwrites the first four value bytes in place. Any bytes after them are kept.
        tx.write(t->valueOffset, timeAddress);
    }
    const TiffTag *reel = tiff.find(kTagReelName);
    // The name the frame already holds is left as it is, whatever its length:
    // a change of the timecode alone must not cut a long name.
    if (reel && !newReel.isEmpty() && !(reel->decoded && reel->text() == newReel)) {
        if (tiffTypeSize(reel->type) != 1)
            throw FormatError(path, Reason::translate("k64::Images", "ReelName is not stored as text"));
        // The name is cut to kDngReelBytes, counted both in characters and in bytes.
        const QByteArray name = cutUtf8(newReel, kDngReelBytes, kDngReelBytes);
        // The test is strictly smaller, so at least one zero byte ends the name. For example, an
        // old value of 5 bytes takes "A001" in place, but "A0012" goes to the end of the file.
        if (name.size() < reel->valueSize) {
            // The whole old value is zero-filled: no tail of a longer old name
            // survives for a reader that does not stop at the first zero byte.
            tx.write(reel->valueOffset, zeroFilled(name, int(reel->valueSize)));
        } else {
            // Too small to hold the name and its zero byte (exiftool stores
            // "A001" in 5 bytes): a new value at the end of the frame, on a
            // word boundary as TIFF asks, and the entry pointed at it. The old
            // bytes stay unused.
            const int size = kDngReelBytes + 1;
            // plannedSize includes the appends planned so far. One zero byte moves an odd end onto
            // an even offset.
            int64_t at = tx.plannedSize();
            if (at % 2)
                tx.append(QByteArray(1, '\0'));
            at = tx.plannedSize();
            // The entry's offset field is 32 bits, so the new value must end below 4 GiB.
            if (at > int64_t(UINT32_MAX) - size)
                throw FormatError(path, Reason::translate("k64::Images", "too large to append a reel name to"));
            tx.append(zeroFilled(name, size));
            // A TIFF entry holds tag and type in its first 4 bytes, the count at +4 and the value
            // offset at +8. Both are written in the file's byte order.
            tx.write(reel->entryOffset + 4, encodeU32(uint32_t(size), e));
            tx.write(reel->entryOffset + 8, encodeU32(uint32_t(at), e));
        }
    }
    // The rate is written only when both the tag and a new rate exist. Only the first rational is
    // overwritten, as numerator then denominator.
    if (const TiffTag *t = tiff.find(kTagFrameRate); t && frameRate) {
        if ((t->type != tifftype::SRational && t->type != tifftype::Rational) || t->count < 1)
            throw FormatError(path, Reason::translate("k64::Images", "FrameRate is not a rational number"));
        tx.write(t->valueOffset, encodeU32(uint32_t(frameRate->numerator), e) + encodeU32(uint32_t(frameRate->denominator), e));
    }
    return tx;
}

void writeDngFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel,
                   const std::optional<Fraction> &frameRate)
{
    FileTransaction tx = planDngFrame(path, timeAddress, newReel, frameRate);
    if (!tx.empty())
        tx.commit();
}

// The header is checked in a read-only block first. The reel field is always rewritten, so an
// empty newReel zero-fills the whole field.
FileTransaction planArriFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel)
{
    {
        FileSource src(path);
        ByteReader r(src);
        checkArriHeader(r);
    }
    FileTransaction tx(path);
    if (!timeAddress.isEmpty())
        tx.write(kArriTimecode, timeAddress);
    tx.write(kArriReel, zeroFilled(cutUtf8(newReel, kArriReelBytes, kArriReelBytes), kArriReelBytes));
    return tx;
}

// The transaction always holds at least the reel write, so it is committed without a check.
void writeArriFrame(const QString &path, const QByteArray &timeAddress, const QString &newReel)
{
    FileTransaction tx = planArriFrame(path, timeAddress, newReel);
    tx.commit();
}

// Converts the new label to a frame count at target.fps. An error names the first frame, or the
// folder when the list is empty.
int64_t sequenceStartFrame(const SequenceTarget &target, const QString &label)
{
    const QDir dir(target.folder);
    const QString where = target.imagelist.isEmpty() ? target.folder : dir.filePath(target.imagelist.first());
    try {
        return Timecode::fromLabel(target.fps, label).frames;
    } catch (const TimecodeError &e) {
        throw Error(where, Reason::translate("k64::Images", "the new timecode %1 at frame rate %2: %3").arg(label, target.fps, e.reason()));
    }
}

namespace {

// WAV files and per-frame labels shared by both writers: every file is
// planned before the first byte of any is written.
TransactionGroup planSequence(const SequenceTarget &target, const Notice &notice, const WavStartPlanner &wavPlanner,
                              const std::function<FileTransaction(const QString &, const QByteArray &)> &planFrame)
{
    const QDir dir(target.folder);
    TransactionGroup group(target.folder);
    // With keepStart, no WAV file is planned. A WAV error is thrown again saying that no frame was
    // changed.
    for (const QString &wav : target.keepStart ? QStringList() : target.wavlist) {
        try {
            group.add(wavPlanner(dir.filePath(wav), target.fps, target.startFrame));
        } catch (const Error &e) {
            throw Error(e.file(), Reason::translate("k64::Images", "%1; no frame of the sequence was changed").arg(e.why()));
        }
    }

    // The frame at place i gets startFrame + i, so the third frame gets startFrame + 2.
    int64_t frame = target.startFrame;
    for (int i = 0; i < target.imagelist.size(); ++i) {
        const QString path = dir.filePath(target.imagelist[i]);
        try {
            const QString label = Timecode::fromFrames(target.fps, frame++).toString();
            settleFile(path, notice);
            // With keepStart, an empty address keeps each frame's timecode, and only the reel name
            // and rate are planned.
            group.add(planFrame(path, target.keepStart ? QByteArray() : packTimeAddress(label)));
        } catch (const std::exception &e) {
            // An Error keeps its own reason, and any other exception gives its what() text. The
            // message counts frames from 1.
            const Reason reason = dynamic_cast<const Error *>(&e) ? static_cast<const Error &>(e).why()
                                                                  : Reason(QString::fromStdString(e.what()));
            throw Error(path, Reason::translate("k64::Images", "%1; frame %2 of %3 cannot be changed, so no frame of the sequence was changed")
                                  .arg(reason, QString::number(i + 1), QString::number(target.imagelist.size())));
        }
    }
    // Nothing has been written yet, and the caller decides whether to commit.
    return group;
}

} // namespace

// Binds the DNG frame planner, which also carries the new frame rate.
TransactionGroup planDngSequence(const SequenceTarget &target, const std::optional<Fraction> &frameRate,
                                 const Notice &notice, const WavStartPlanner &wavPlanner)
{
    return planSequence(target, notice, wavPlanner, [&](const QString &path, const QByteArray &address) {
        return planDngFrame(path, address, target.newReel, frameRate);
    });
}

// Binds the ARRI frame planner, which writes no rate.
TransactionGroup planArriSequence(const SequenceTarget &target, const Notice &notice, const WavStartPlanner &wavPlanner)
{
    return planSequence(target, notice, wavPlanner, [&](const QString &path, const QByteArray &address) {
        return planArriFrame(path, address, target.newReel);
    });
}

// Any planning error throws before commit, so no file is written.
void writeDngSequence(const SequenceTarget &target, const std::optional<Fraction> &frameRate, const Notice &notice,
                      const WavStartPlanner &wavPlanner)
{
    planDngSequence(target, frameRate, notice, wavPlanner).commit();
}

// Plans every WAV file and frame, then commits them as one group.
void writeArriSequence(const SequenceTarget &target, const Notice &notice, const WavStartPlanner &wavPlanner)
{
    planArriSequence(target, notice, wavPlanner).commit();
}

} // namespace k64
