/*
 * Decodes the opening of a WAV or RF64 file's sound into float samples per channel. readWavPcm
 * checks the RIFF, RF64 or BW64 mark and WAVE, then walks chunk headers from offset 12 up to the
 * data chunk, noting fmt and a ds64 data size on the way. It validates the format, then converts
 * whole frames through sampleAt. The frame count is the least of what the data holds, what the
 * asked seconds need and what maxBytes allows, so a single bytes() call reads all the audio used.
 */
#include "wavpcm.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <optional>

namespace k64 {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// Converts one sample to -1..1. Float samples are assembled little-endian and bit-copied; NaN and
// infinity become 0, anything else is clamped. 8-bit samples are unsigned with 128 as zero: byte 0
// gives -1, 255 gives 0.9921875.
float sampleAt(const char *p, uint16_t tag, int bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    if (tag == kFloat) {
        if (bytes == 4) {
            uint32_t v = uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
            float f;
            std::memcpy(&f, &v, 4);
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
        // Any float width other than 4 is read as 8 bytes; readWavPcm lets only 32 and 64 bits
        // through.
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = v << 8 | u[i];
        double d;
        std::memcpy(&d, &v, 8);
        return std::isfinite(d) ? float(std::clamp(d, -1.0, 1.0)) : 0.0f;
    }
    if (bytes == 1)
        return (int(u[0]) - 128) / 128.0f;
    // Little-endian signed, of 2 to 4 bytes: the top byte carries the sign.
    int64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | u[i];
    const int bits = bytes * 8;
    // Sign extension. For 24 bits, bytes FF FF 7F give 8,388,607, about 0.99999988; bytes 00 00 80
    // give 0x800000, less 2^24 that is -8,388,608, exactly -1.
    if (v & (int64_t(1) << (bits - 1)))
        v -= int64_t(1) << bits;
    return float(double(v) / double(int64_t(1) << (bits - 1)));
}

} // namespace

PcmSound readWavPcm(ByteReader &reader, double seconds, int64_t maxBytes)
{
    if (!reader.has(0, 12))
        reader.fail(Reason::translate("k64::Wave", "too short to be a WAV file"));
    const QByteArray magic = reader.bytes(0, 4);
    if ((magic != "RIFF" && magic != "RF64" && magic != "BW64") || reader.bytes(8, 4) != "WAVE")
        reader.fail(Reason::translate("k64::Wave", "not a WAV file"));

    std::optional<int64_t> fmtAt;
    std::optional<uint64_t> ds64Data;
    int64_t dataAt = -1;
    uint64_t dataSize = 0;
    const int64_t fileSize = reader.size();
    // The walk ends at the data chunk, when fewer than 8 header bytes remain, or at a size no
    // smaller than the file, so a damaged size cannot carry pos out of range; an odd-sized body is
    // followed by a pad byte.
    for (int64_t pos = 12; reader.has(pos, 8);) {
        const QByteArray id = reader.bytes(pos, 4);
        const uint64_t size = reader.u32le(pos + 4);
        // The 64-bit data size sits 16 bytes past the ds64 header; only a ds64 met before the data
        // chunk is used.
        if (id == "ds64" && reader.has(pos + 8, 24))
            ds64Data = reader.u64le(pos + 16);
        if (id == "fmt ")
            fmtAt = pos + 8;
        if (id == "data") {
            dataAt = pos + 8;
            // A placeholder size (ffmpeg on a pipe) or one past the end: the
            // sound runs to the end of what there is.
            dataSize = size == 0xFFFFFFFFu && ds64Data ? *ds64Data : size;
            // A placeholder with ds64 takes the 64-bit size, one without ds64 runs to the end of
            // the file, and any size is cut to what the file holds: a stated 10,000 with 6,000
            // bytes present gives 6,000.
            dataSize = std::min<uint64_t>(dataSize, uint64_t(fileSize - dataAt));
            if (size == 0xFFFFFFFFu && !ds64Data)
                dataSize = uint64_t(fileSize - dataAt);
            break;
        }
        if (size >= uint64_t(fileSize))
            break;
        pos += 8 + int64_t(size) + int64_t(size & 1);
    }
    if (!fmtAt)
        reader.fail(Reason::translate("k64::Wave", "no \"fmt \" chunk was found"));
    if (dataAt < 0)
        reader.fail(Reason::translate("k64::Wave", "no \"data\" chunk was found"));

    const int64_t f = *fmtAt;
    // 16 bytes reach to the end of bits per sample at +14.
    reader.require(f, 16, "the \"fmt \" fields");
    uint16_t tag = reader.u16le(f);
    const int channels = reader.u16le(f + 2);
    const uint32_t rate = reader.u32le(f + 4);
    const int blockAlign = reader.u16le(f + 12);
    const int bits = reader.u16le(f + 14);
    if (tag == kExtensible) {
        reader.require(f + 24, 2, "the extensible format's sub-format");
        // The sub-format's first two bytes give the tag that is checked below.
        tag = reader.u16le(f + 24);
    }
    if (rate == 0 || rate > 1000000)
        reader.fail(Reason::translate("k64::Wave", "the \"fmt \" chunk gives the sample rate %1").arg(rate));
    if (channels == 0 || channels > 64)
        reader.fail(Reason::translate("k64::Wave", "the \"fmt \" chunk gives %1 channels").arg(channels));
    // Bits are rounded up to whole bytes: 20-bit PCM is read and scaled as 3-byte samples.
    const int bytes = (bits + 7) / 8;
    const bool intOk = tag == kPcm && bytes >= 1 && bytes <= 4;
    const bool floatOk = tag == kFloat && (bits == 32 || bits == 64);
    if (!intOk && !floatOk)
        reader.fail(Reason::translate("k64::Wave", "the sound is coded as format %1 with %2 bits, which cannot be read here").arg(tag).arg(bits));
    // A block may be wider than its samples but not narrower, so each read stays inside its block;
    // this also keeps blockAlign at least 1 for the divisions below.
    if (blockAlign < bytes * channels)
        reader.fail(Reason::translate("k64::Wave", "the \"fmt \" chunk gives a block of %1 bytes for %2 channels of %3 bits")
                        .arg(blockAlign).arg(channels).arg(bits));

    PcmSound out;
    out.samrate = int(rate);
    // Seconds are clamped to 0..3600 and the product truncated: 2.5 s at 48,000 Hz wants 120,000
    // frames; 1,000,000 bytes in 6-byte blocks hold 166,666, so 120,000 are read.
    const double wanted = std::clamp(seconds, 0.0, 3600.0) * rate;
    int64_t frames = int64_t(dataSize / uint64_t(blockAlign));
    frames = std::min<int64_t>(frames, int64_t(wanted));
    frames = std::min<int64_t>(frames, maxBytes / blockAlign);
    const QByteArray data = reader.bytes(dataAt, frames * blockAlign);
    // Every channel gets the same length, the one PcmSound::frames reads from the first.
    out.channels.assign(size_t(channels), std::vector<float>(size_t(frames)));
    for (int64_t i = 0; i < frames; ++i) {
        const char *block = data.constData() + i * blockAlign;
        for (int c = 0; c < channels; ++c)
            out.channels[size_t(c)][size_t(i)] = sampleAt(block + c * bytes, tag, bytes);
    }
    return out;
}

} // namespace k64
