// The LTC reader's input side over arbitrary bytes: the WAV sound reader
// (files and ffmpeg's piped WAV with placeholder sizes) must end with sound or
// a FormatError, and the decoder must end with a reading or a reason, whatever
// the sound; a start it gives is always a time of day.
#include "formats/ltc/ltcreader.h"
#include "formats/wav/wavpcm.h"
#include "io/bytes.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(const k64::LtcReading &r)
{
    if (r.found()) {
        if (r.runFrames < k64::kMinLtcFrames || r.confidence < 0 || r.confidence > 1 || r.timeReference < 0)
            __builtin_trap();
        if (r.start->frames < 0 || r.start->toString().isEmpty())
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    k64::BufferSource src(bytes, QStringLiteral("fuzz.wav"));
    k64::ByteReader reader(src);
    try {
        const k64::PcmSound sound = k64::readWavPcm(reader, 2.0, int64_t(4) << 20);
        for (const auto &c : sound.channels)
            if (int64_t(c.size()) != sound.frames())
                __builtin_trap();
        check(k64::decodeLtc(sound));
    } catch (const k64::FormatError &) {
    }

    // The bytes themselves as 8-bit sound, one and two channels.
    if (size > 0) {
        k64::PcmSound raw;
        raw.samrate = 8000 + int(data[0]) * 200;
        raw.channels.assign(1 + (data[0] & 1), std::vector<float>(size / (1 + (data[0] & 1))));
        for (size_t i = 0; i + 1 < size; ++i)
            raw.channels[i % raw.channels.size()][i / raw.channels.size()] = (float(data[i + 1]) - 128.0f) / 128.0f;
        check(k64::decodeLtc(raw));
    }
    return 0;
}
