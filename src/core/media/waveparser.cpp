/*
 * Reads a WAV file's fmt, data and bext chunks into a clip record and writes a new time reference.
 * The constructor undoes an interrupted change, then parseWav walks the chunks. A file without
 * bext is given one straight away through setsam. setsam rewrites the iXML timecode, then either
 * overwrites the bext time reference or appends a bext chunk and corrects the RIFF or ds64 size,
 * committing all of it in one FileTransaction.
 */
#include "waveparser.h"

#include "common/numfmt.h"
#include "io/safewrite.h"
#include "timecode/timecode.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace k64 {

namespace {

// Both constructors start from these values; the record without a path keeps tc at "-1" because
// nothing is read for it.
void setWaveDefaults(Waveparser &w)
{
    w.processed = true;
    w.isbusy = false;
    w.doChange = true;
    w.hasbackup.clear();
    w.lastatomend = 0;
    w.reelname = QString();
    w.speedchangeallowed = false;
    w.tc = QStringLiteral("-1");
}

// Flushed on every line so each iXML note appears at once, even when standard output is buffered.
void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

// rifflist stays empty here, so setsam on this record throws "the file has not been read".
Waveparser::Waveparser(UserInterface &owner) : ClipRecord(owner, QString())
{
    setWaveDefaults(*this);
}

Waveparser::Waveparser(UserInterface &owner, const QString &path) : ClipRecord(owner, path)
{
    setWaveDefaults(*this);
    // A change cut short by a crash is undone before anything is read, so the
    // dates and chunks below are those of an intact file.
    const QString restored = recoverInterrupted(fullpath);
    if (!restored.isEmpty())
        main().warnuser(restored);
    initNames();
    initSize(false);
    initTimes();
    parseWav(fullpath);
}

// Source and reader go out of scope before setsam opens the file again for its own checks and
// writes.
void Waveparser::parseWav(const QString &path)
{
    bool needsBext = false;
    {
        FileSource source(path);
        ByteReader reader(source);
        rifflist = walkChunks(reader);
        if (!rifflist.contains(QStringLiteral("fmt ")))
            reader.fail(QStringLiteral("no \"fmt \" chunk was found"));
        if (!rifflist.contains(QStringLiteral("data")))
            reader.fail(QStringLiteral("no \"data\" chunk was found"));

        const WaveChunk fmt = rifflist.value(QStringLiteral("fmt "));
        const int64_t f = fmt.position + wav::kFmtFields;
        // The 14 bytes cover channels at +0, the rate at +2 and the bits per sample at +12.
        reader.require(f, 14, "the \"fmt \" fields");
        const uint16_t channels = reader.u16le(f);
        const uint32_t rate = reader.u32le(f + 2);
        const uint16_t bits = reader.u16le(f + 12);
        // samrate is an int and later divides every duration, so zero and values above INT_MAX are
        // refused.
        if (rate == 0 || rate > uint32_t(INT_MAX))
            reader.fail(QStringLiteral("the \"fmt \" chunk gives the sample rate %1").arg(rate));
        if (channels == 0 || bits == 0)
            reader.fail(QStringLiteral("the \"fmt \" chunk gives %1 channels of %2 bits").arg(channels).arg(bits));
        numchan = channels;
        samrate = int(rate);
        bitspersample = bits;

        // data size ÷ (bits ÷ 8 × channels), cut: exact in whole numbers.
        const unsigned __int128 frames =
            (unsigned __int128)rifflist.value(QStringLiteral("data")).size * 8u / (unsigned __int128)(uint32_t(bits) * channels);
        // 128-bit arithmetic keeps size × 8 from overflowing. For example 4,800,000 data bytes of
        // 24-bit stereo give 4,800,000 × 8 ÷ 48 = 800,000 frames, and 16.67 s at 48 kHz.
        if (frames > (unsigned __int128)INT64_MAX)
            reader.fail(QStringLiteral("the data chunk size is out of range"));
        dursam = int64_t(frames);
        length = double(dursam) / samrate;

        // Without bext the start is sample 1, which the range below maps to 0 seconds.
        sam = 1;
        const QString pref = main().prefs().str(QStringLiteral("colorsystem"));
        if (rifflist.contains(QStringLiteral("bext"))) {
            const int64_t b = rifflist.value(QStringLiteral("bext")).position;
            reader.require(b + wav::kBextTimeReference, 8, "the bext time reference");
            fps = descriptionRate(reader.bytes(b + wav::kBextDescription, wav::kBextDescriptionSize), pref);
            sam = int64_t(reader.u64le(b + wav::kBextTimeReference));
        } else {
            // A colorsystem preference of "0" falls back to 25 fps.
            fps = pref == QLatin1String("0") ? QStringLiteral("25") : pref;
            needsBext = true;
        }
        lastParseBytes = source.bytesRead();
    }
    // Both pending values are set to -1 so timeReferenceToWrite returns 1 and only the current
    // start is written to newpath. They are put back afterwards, and also when setsam throws.
    if (needsBext) {
        // Given a bext chunk now, every later change of the start is a write in place.
        const int64_t keepSam = newsam;
        const double keepSecs = newsamasseconds;
        newsam = -1;
        newsamasseconds = -1;
        try {
            setsam();
        } catch (...) {
            newsam = keepSam;
            newsamasseconds = keepSecs;
            throw;
        }
        newsam = keepSam;
        newsamasseconds = keepSecs;
    }
    if (fps == QLatin1String("0"))
        fps = QStringLiteral("25");
    setdisplaytc();
    // Sample 1 is second 0: sam 48001 at 48 kHz starts at 1.0 s, and sam 0 is clamped to 0.
    // BUrange keeps a copy of the range as read.
    const double start = std::max(0.0, (double(sam) - 1.0) / samrate);
    range = {start, start + double(dursam) / samrate};
    BUrange = range;
}

void Waveparser::setdisplaytc()
{
    const QString rate = fps == QLatin1String("0") ? QStringLiteral("25") : fps;
    try {
        tc = Timecode::fromSamples(rate, double(sam), samrate).toString();
    } catch (const TimecodeError &e) {
        // The timecode error is rethrown as a FormatError that names the file and the time
        // reference.
        throw FormatError(fullpath, QStringLiteral("the time reference %1 cannot be shown at %2 frames per second: %3")
                                        .arg(sam).arg(rate, e.message()));
    }
}

uint64_t Waveparser::timeReferenceToWrite() const
{
    // An explicit sample position wins over a start in seconds; with neither set, the start at 0
    // seconds (sample 1) is written.
    if (newsam != -1) {
        if (newsam < 0)
            throw Error(newpath, QStringLiteral("the time reference %1 is negative").arg(newsam));
        return uint64_t(newsam);
    }
    if (newsamasseconds != -1) {
        // Seconds of a 1000/1001 rate carry binary noise (3603.6 is stored as
        // 3603.5999...), which a plain cut would turn into one sample short of
        // the position the same timecode gives a WAV clip directly. Digits below
        // a millionth of a sample are that noise, not a position.
        const double v = std::trunc(roundDecimals(newsamasseconds * samrate, 6) + 1);
        // The +1 matches the sample-1-is-zero rule: 3603.6 s at 48 kHz gives 172,972,800 + 1 =
        // 172,972,801. The value must fit in the 64-bit field.
        if (!std::isfinite(v) || v < 0 || v >= 18446744073709551616.0)
            throw Error(newpath, QStringLiteral("the start %1 seconds gives no valid time reference").arg(newsamasseconds));
        return uint64_t(v);
    }
    return 1;
}

void Waveparser::setsam()
{
    const QString path = newpath;
    if (rifflist.isEmpty())
        throw Error(path, QStringLiteral("the file has not been read"));
    const uint64_t timeReference = timeReferenceToWrite();

    // Every check below can fail before commit is reached, so a refusal throws before the commit
    // at the end.
    FileTransaction change(path);
    QStringList notes;
    bool appending = false;
    int64_t oldEnd = 0;
    {
        FileSource source(path);
        ByteReader reader(source);
        // The positions come from the last reading; a file changed since then
        // (or a copy that differs) must not be written at them.
        auto expect = [&](const char *id) -> WaveChunk {
            const WaveChunk c = rifflist.value(QLatin1String(id));
            // The chunk is trusted only if its four-byte id still stands at the position recorded
            // by the last parse.
            if (!reader.has(c.position, 4) || reader.bytes(c.position, 4) != QByteArray(id))
                reader.fail(QStringLiteral("the \"%1\" chunk is no longer where it was when the file was read; load the file again")
                                .arg(QLatin1String(id)));
            return c;
        };

        if (rifflist.contains(QStringLiteral("iXML"))) {
            const WaveChunk c = expect("iXML");
            // The required length is capped at INT64_MAX/2 so the int64 arithmetic on position
            // plus size cannot overflow.
            reader.require(c.position + 8, int64_t(std::min<uint64_t>(c.size, uint64_t(INT64_MAX / 2))), "the iXML data");
            const QByteArray data = reader.bytes(c.position + 8, int64_t(c.size));
            const IxmlRewrite rewrite = rewriteIxml(data, timeReference, path);
            notes = rewrite.notes;
            // When the rewrite yields no bytes, the iXML chunk is left untouched.
            if (!rewrite.bytes.isEmpty())
                change.write(c.position + 8, rewrite.bytes);
        }

        if (rifflist.contains(QStringLiteral("bext"))) {
            const WaveChunk c = expect("bext");
            // A shorter bext would put the time reference into the next chunk.
            if (c.size < uint64_t(wav::kBextTimeReference))
                reader.fail(QStringLiteral("the bext chunk holds %1 bytes, too few for a time reference").arg(c.size));
            reader.require(c.position + wav::kBextTimeReference, 8, "the bext time reference");
            // An existing bext chunk gets its time reference overwritten in place as eight
            // little-endian bytes.
            change.write(c.position + wav::kBextTimeReference, encodeU64(timeReference, Endian::Little));
        } else {
            // Without bext, the new chunk goes at the current end of the file, and the container
            // size grows by the whole chunk.
            oldEnd = reader.size();
            const int64_t newLength = oldEnd + wav::kBextChunkSize;
            const QByteArray mark = reader.bytes(0, 4);
            change.append(makeBextChunk(timeReference));
            if (mark == "RF64" || mark == "BW64") {
                // The 32-bit field of an RF64 file stays 0xFFFFFFFF; its size lives in ds64.
                if (!rifflist.contains(QStringLiteral("ds64")))
                    reader.fail(QStringLiteral("an RF64 file without a ds64 chunk cannot be given a bext chunk"));
                const WaveChunk ds = expect("ds64");
                // An RF64 or BW64 file records its real size in ds64: the new length minus the
                // 8-byte header.
                change.write(ds.position + wav::kDs64RiffSize, encodeU64(uint64_t(newLength - 8), Endian::Little));
            } else {
                // The 32-bit RIFF size excludes the 8-byte "RIFF" and size header, so it cannot
                // pass 0xFFFFFFFF.
                if (uint64_t(newLength - 8) > 0xFFFFFFFFu)
                    reader.fail(QStringLiteral("a bext chunk cannot be added: the file would pass the 4 GiB a RIFF file can hold"));
                change.write(4, encodeU32(uint32_t(newLength - 8), Endian::Little));
            }
            appending = true;
        }
    }
    // The notes are printed before the commit, so they appear even when the commit fails.
    for (const QString &n : notes)
        printLine(n);
    change.commit();
    // The appended chunk is recorded only after a successful commit. Later calls then find it at
    // oldEnd through expect and write in place.
    if (appending)
        rifflist.insert(QStringLiteral("bext"), WaveChunk{oldEnd, wav::kBextDataSize});
}

} // namespace k64
