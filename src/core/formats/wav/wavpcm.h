#pragma once
// The opening seconds of a WAV or RF64 file's sound, as floating-point samples
// per channel. Only the LTC reader reads sound; it needs a few seconds, never
// the whole recording. Also reads the WAV ffmpeg writes to a pipe, whose sizes
// are placeholders because it cannot seek back to fill them in.
#include "io/bytes.h"

#include <vector>

namespace k64 {

struct PcmSound {
    int samrate = 0;
    std::vector<std::vector<float>> channels;  // -1..1, the same length each
    int64_t frames() const { return channels.empty() ? 0 : int64_t(channels.front().size()); }
};

// At most `seconds` of sound from the start of the data chunk, and never more
// than `maxBytes` of it. Integer PCM of 8 to 32 bits and float of 32 or 64 bits,
// plain or in an extensible format. FormatError naming the source for anything
// else, or when the chunks the reading needs are missing or damaged.
PcmSound readWavPcm(ByteReader &reader, double seconds, int64_t maxBytes = int64_t(256) << 20);

} // namespace k64
