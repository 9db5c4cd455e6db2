/*
 * Reads the header facts of a WAV file and plans a change of its time reference without applying
 * it. readWavHeader walks the chunk list, requires fmt and data, and takes channels, rate and bit
 * depth from fmt. It derives the frame count from the data size and takes the time reference and
 * rate text from bext when there is one. planTimeReference starts from a chunk list of an earlier
 * reading and checks each chunk it touches against the file as it stands now. It queues its writes
 * in a FileTransaction in the order they must be applied.
 */
#include "wavfile.h"

#include "io/safewrite.h"

#include <QVector>
#include <algorithm>
#include <climits>

namespace k64 {

// Copies the fields a change is planned from; channels, hasBext, fps and bytesRead stay behind.
WavFacts wavFacts(const WavHeader &h)
{
    return WavFacts{h.rifflist, h.samrate, h.bitspersample, h.dursam, h.sam, h.dataIncomplete};
}

WavHeader readWavHeader(const QString &path, const QString &fallbackFps)
{
    WavHeader h;
    {
        // The source and reader live only inside this block, so the file is closed once the header
        // is built; bytesRead is copied out before that.
        FileSource source(path);
        ByteReader reader(source);
        h.rifflist = walkChunks(reader);
        // fail throws, so both lookups below find their chunk.
        if (!h.rifflist.contains(QStringLiteral("fmt ")))
            reader.fail(Reason::translate("k64::Wave", "no \"fmt \" chunk was found"));
        if (!h.rifflist.contains(QStringLiteral("data")))
            reader.fail(Reason::translate("k64::Wave", "no \"data\" chunk was found"));

        const WaveChunk fmt = h.rifflist.value(QStringLiteral("fmt "));
        // kFmtFields is the offset of the fields within the chunk; 14 bytes reach to the end of
        // bits per sample at +12, the last field read.
        const int64_t f = fmt.position + wav::kFmtFields;
        reader.require(f, 14, "the \"fmt \" fields");
        const uint16_t channels = reader.u16le(f);
        const uint32_t rate = reader.u32le(f + 2);
        const uint16_t bits = reader.u16le(f + 12);
        // Zero and values past INT_MAX are refused, so the int cast below is exact.
        if (rate == 0 || rate > uint32_t(INT_MAX))
            reader.fail(Reason::translate("k64::Wave", "the \"fmt \" chunk gives the sample rate %1").arg(rate));
        if (channels == 0 || bits == 0)
            reader.fail(Reason::translate("k64::Wave", "the \"fmt \" chunk gives %1 channels of %2 bits").arg(channels).arg(bits));
        h.channels = channels;
        h.samrate = int(rate);
        h.bitspersample = bits;

        // data size ÷ (bits ÷ 8 × channels), cut: exact in whole numbers.
        const unsigned __int128 frames =
            (unsigned __int128)h.rifflist.value(QStringLiteral("data")).size * 8u / (unsigned __int128)(uint32_t(bits) * channels);
        // The 128-bit product keeps size × 8 from overflowing, and bits × channels fits 32 bits
        // (at most 65535 × 65535). Example: 1,000,000 data bytes, 24 bits, 2 channels give
        // 8,000,000 / 48 = 166,666 frames, the remainder cut.
        if (frames > (unsigned __int128)INT64_MAX)
            reader.fail(Reason::translate("k64::Wave", "the data chunk size is out of range"));
        h.dursam = int64_t(frames);

        h.sam = 0;
        const QString &pref = fallbackFps;
        if (h.rifflist.contains(QStringLiteral("bext"))) {
            const int64_t b = h.rifflist.value(QStringLiteral("bext")).position;
            // The 8 bytes of the time reference are checked here; the Description read goes
            // through reader.bytes, which checks its own range.
            reader.require(b + wav::kBextTimeReference, 8, "the bext time reference");
            h.hasBext = true;
            h.fps = descriptionRate(reader.bytes(b + wav::kBextDescription, wav::kBextDescriptionSize), pref);
            h.sam = int64_t(reader.u64le(b + wav::kBextTimeReference));
        } else {
            // A fallback of "0" becomes "25"; any other fallback is used as given.
            h.fps = pref == QLatin1String("0") ? QStringLiteral("25") : pref;
        }
        const WaveChunk data = h.rifflist.value(QStringLiteral("data"));
        // Position is the chunk header, 8 bytes before the audio: with data at 36 in a 1,044-byte
        // file, 1,000 bytes fit (1044 - 36 - 8), so a size of 0 or of 1,001 marks the data
        // incomplete.
        h.dataIncomplete = data.size == 0 || data.size > uint64_t(reader.size() - data.position - 8);
        h.bytesRead = source.bytesRead();
    }
    return h;
}

// Only reads the file: every write goes into out.tx, and out.rifflist is updated for each chunk
// added or renamed.
WavChange planTimeReference(const QString &path, const RiffList &rifflist, uint64_t timeReference)
{
    WavChange out{FileTransaction(path), {}, rifflist};
    FileTransaction &change = out.tx;
    FileSource source(path);
    ByteReader reader(source);
    const int64_t fileSize = reader.size();
    // The positions come from the last reading; a file changed since then
    // (or a copy that differs) must not be written at them.
    auto expect = [&](const char *id) -> WaveChunk {
        const WaveChunk c = rifflist.value(QLatin1String(id));
        // The four ID bytes must stand at the recorded position, else the reading is refused
        // before anything is queued.
        if (!reader.has(c.position, 4) || reader.bytes(c.position, 4) != QByteArray(id))
            reader.fail(Reason::translate("k64::Wave", "the \"%1\" chunk is no longer where it was when the file was read; load the file again")
                            .arg(QLatin1String(id)));
        return c;
    };
    // A chunk added behind a data chunk that claims more than the file holds
    // (or 0: up to the end) would be played as audio by other readers.
    const WaveChunk data = expect("data");
    // The same bounds as dataIncomplete in readWavHeader, tested against the file as it is now.
    if (data.size == 0 || data.size > uint64_t(fileSize - data.position - 8))
        reader.fail(incompleteDataReason());

    QByteArray tail; // chunks added at the end, each on an even offset
    auto appendChunk = [&](const QByteArray &id, const QByteArray &body) {
        // Offsets are counted as if tail already followed the file: a 1,001-byte file gets a pad
        // byte and the chunk starts at 1,002; a 5-byte body gets a pad byte too, so the next chunk
        // also starts even.
        if ((fileSize + tail.size()) % 2)
            tail.append('\0');
        const int64_t at = fileSize + tail.size();
        // The size field holds the body length without its pad byte.
        tail += id + encodeU32(uint32_t(body.size()), Endian::Little) + body;
        if (body.size() % 2)
            tail.append('\0');
        return at;
    };
    QVector<QPair<int64_t, QByteArray>> inPlace;
    // -1 means no chunk is retired; otherwise the header position of the old iXML chunk, whose ID
    // is overwritten last.
    int64_t retired = -1;

    if (rifflist.contains(QStringLiteral("iXML"))) {
        const WaveChunk c = expect("iXML");
        // The stored size is capped so its cast stays positive; a size the file cannot hold still
        // fails the check.
        reader.require(c.position + 8, int64_t(std::min<uint64_t>(c.size, uint64_t(INT64_MAX / 2))), "the iXML data");
        // Non-empty bytes are written over the body in place; else a non-empty relocated text is
        // appended as a new chunk; with both empty, iXML is left untouched.
        const IxmlRewrite rewrite = rewriteIxml(reader.bytes(c.position + 8, int64_t(c.size)), timeReference, path);
        out.notes = rewrite.notes;
        if (!rewrite.bytes.isEmpty()) {
            inPlace.append({c.position + 8, rewrite.bytes});
        } else if (!rewrite.relocated.isEmpty()) {
            const int64_t at = appendChunk("iXML", rewrite.relocated);
            // The old chunk keeps its position and size and is listed as JUNK, while iXML now
            // points at the appended copy.
            retired = c.position;
            out.rifflist.insert(QStringLiteral("iXML"), WaveChunk{at, uint64_t(rewrite.relocated.size())});
            out.rifflist.insert(QStringLiteral("JUNK"), c);
        }
    }

    if (rifflist.contains(QStringLiteral("bext"))) {
        const WaveChunk c = expect("bext");
        // A shorter bext would put the time reference into the next chunk.
        if (c.size < uint64_t(wav::kBextTimeReference))
            reader.fail(Reason::translate("k64::Wave", "the bext chunk holds %1 bytes, too few for a time reference").arg(c.size));
        // The chunk's stated size may allow the field while the file still ends before it.
        reader.require(c.position + wav::kBextTimeReference, 8, "the bext time reference");
        inPlace.append({c.position + wav::kBextTimeReference, encodeU64(timeReference, Endian::Little)});
    } else {
        const QByteArray chunk = makeBextChunk(timeReference);
        // makeBextChunk gives a whole chunk; its ID and its body from byte 8 are passed on, so
        // appendChunk writes the size field afresh.
        const int64_t at = appendChunk(chunk.left(4), chunk.mid(8));
        out.rifflist.insert(QStringLiteral("bext"), WaveChunk{at, wav::kBextDataSize});
    }

    // New chunks first, then the size that takes them in, then the writes in
    // place, and last the old iXML chunk retired.
    if (!tail.isEmpty()) {
        // The RIFF size is the file length less its first 8 bytes: a 1,000-byte file with 612
        // bytes appended stores 1,604.
        const int64_t newLength = fileSize + tail.size();
        const QByteArray mark = reader.bytes(0, 4);
        change.append(tail);
        if (mark == "RF64" || mark == "BW64") {
            // The 32-bit field of an RF64 file stays 0xFFFFFFFF; its size lives in ds64.
            if (!rifflist.contains(QStringLiteral("ds64")))
                reader.fail(Reason::translate("k64::Wave", "an RF64 file without a ds64 chunk cannot be given a new chunk"));
            const WaveChunk ds = expect("ds64");
            change.write(ds.position + wav::kDs64RiffSize, encodeU64(uint64_t(newLength - 8), Endian::Little));
        } else {
            if (uint64_t(newLength - 8) > 0xFFFFFFFFu)
                reader.fail(Reason::translate("k64::Wave", "a chunk cannot be added: the file would pass the 4 GiB a RIFF file can hold"));
            change.write(4, encodeU32(uint32_t(newLength - 8), Endian::Little));
        }
    }
    for (const auto &[pos, bytes] : inPlace)
        change.write(pos, bytes);
    if (retired >= 0)
        change.write(retired, QByteArrayLiteral("JUNK"));
    return out;
}

} // namespace k64
