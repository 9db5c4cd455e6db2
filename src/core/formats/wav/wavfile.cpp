#include "wavfile.h"

#include "io/safewrite.h"

#include <algorithm>
#include <climits>

namespace k64 {

WavHeader readWavHeader(const QString &path, const QString &fallbackFps)
{
    WavHeader h;
    {
        FileSource source(path);
        ByteReader reader(source);
        h.rifflist = walkChunks(reader);
        if (!h.rifflist.contains(QStringLiteral("fmt ")))
            reader.fail(QStringLiteral("no \"fmt \" chunk was found"));
        if (!h.rifflist.contains(QStringLiteral("data")))
            reader.fail(QStringLiteral("no \"data\" chunk was found"));

        const WaveChunk fmt = h.rifflist.value(QStringLiteral("fmt "));
        const int64_t f = fmt.position + wav::kFmtFields;
        reader.require(f, 14, "the \"fmt \" fields");
        const uint16_t channels = reader.u16le(f);
        const uint32_t rate = reader.u32le(f + 2);
        const uint16_t bits = reader.u16le(f + 12);
        if (rate == 0 || rate > uint32_t(INT_MAX))
            reader.fail(QStringLiteral("the \"fmt \" chunk gives the sample rate %1").arg(rate));
        if (channels == 0 || bits == 0)
            reader.fail(QStringLiteral("the \"fmt \" chunk gives %1 channels of %2 bits").arg(channels).arg(bits));
        h.channels = channels;
        h.samrate = int(rate);
        h.bitspersample = bits;

        // data size ÷ (bits ÷ 8 × channels), cut: exact in whole numbers.
        const unsigned __int128 frames =
            (unsigned __int128)h.rifflist.value(QStringLiteral("data")).size * 8u / (unsigned __int128)(uint32_t(bits) * channels);
        if (frames > (unsigned __int128)INT64_MAX)
            reader.fail(QStringLiteral("the data chunk size is out of range"));
        h.dursam = int64_t(frames);

        h.sam = 1;
        const QString &pref = fallbackFps;
        if (h.rifflist.contains(QStringLiteral("bext"))) {
            const int64_t b = h.rifflist.value(QStringLiteral("bext")).position;
            reader.require(b + wav::kBextTimeReference, 8, "the bext time reference");
            h.hasBext = true;
            h.fps = descriptionRate(reader.bytes(b + wav::kBextDescription, wav::kBextDescriptionSize), pref);
            h.sam = int64_t(reader.u64le(b + wav::kBextTimeReference));
        } else {
            h.fps = pref == QLatin1String("0") ? QStringLiteral("25") : pref;
        }
        h.bytesRead = source.bytesRead();
    }
    return h;
}

WavWrite writeTimeReference(const QString &path, const RiffList &rifflist, uint64_t timeReference)
{
    FileTransaction change(path);
    WavWrite out;
    QStringList &notes = out.notes;
    bool appending = false;
    int64_t oldEnd = 0;
    {
        FileSource source(path);
        ByteReader reader(source);
        // The positions come from the last reading; a file changed since then
        // (or a copy that differs) must not be written at them.
        auto expect = [&](const char *id) -> WaveChunk {
            const WaveChunk c = rifflist.value(QLatin1String(id));
            if (!reader.has(c.position, 4) || reader.bytes(c.position, 4) != QByteArray(id))
                reader.fail(QStringLiteral("the \"%1\" chunk is no longer where it was when the file was read; load the file again")
                                .arg(QLatin1String(id)));
            return c;
        };

        if (rifflist.contains(QStringLiteral("iXML"))) {
            const WaveChunk c = expect("iXML");
            reader.require(c.position + 8, int64_t(std::min<uint64_t>(c.size, uint64_t(INT64_MAX / 2))), "the iXML data");
            const QByteArray data = reader.bytes(c.position + 8, int64_t(c.size));
            const IxmlRewrite rewrite = rewriteIxml(data, timeReference, path);
            notes = rewrite.notes;
            if (!rewrite.bytes.isEmpty())
                change.write(c.position + 8, rewrite.bytes);
        }

        if (rifflist.contains(QStringLiteral("bext"))) {
            const WaveChunk c = expect("bext");
            // A shorter bext would put the time reference into the next chunk.
            if (c.size < uint64_t(wav::kBextTimeReference))
                reader.fail(QStringLiteral("the bext chunk holds %1 bytes, too few for a time reference").arg(c.size));
            reader.require(c.position + wav::kBextTimeReference, 8, "the bext time reference");
            change.write(c.position + wav::kBextTimeReference, encodeU64(timeReference, Endian::Little));
        } else {
            oldEnd = reader.size();
            const int64_t newLength = oldEnd + wav::kBextChunkSize;
            const QByteArray mark = reader.bytes(0, 4);
            change.append(makeBextChunk(timeReference));
            if (mark == "RF64" || mark == "BW64") {
                // The 32-bit field of an RF64 file stays 0xFFFFFFFF; its size lives in ds64.
                if (!rifflist.contains(QStringLiteral("ds64")))
                    reader.fail(QStringLiteral("an RF64 file without a ds64 chunk cannot be given a bext chunk"));
                const WaveChunk ds = expect("ds64");
                change.write(ds.position + wav::kDs64RiffSize, encodeU64(uint64_t(newLength - 8), Endian::Little));
            } else {
                if (uint64_t(newLength - 8) > 0xFFFFFFFFu)
                    reader.fail(QStringLiteral("a bext chunk cannot be added: the file would pass the 4 GiB a RIFF file can hold"));
                change.write(4, encodeU32(uint32_t(newLength - 8), Endian::Little));
            }
            appending = true;
        }
    }
    change.commit();
    out.appendedBext = appending;
    out.bextPosition = oldEnd;
    return out;
}

} // namespace k64
