#pragma once
// The clip record of a WAV, Broadcast WAV or RF64 file. Everything is read at
// construction from the chunk headers (no outside program, no audio data): the
// sample format, the length, and the start time, which is a sample position
// (bext TimeReference: samples since midnight, counted from 0) shown as a timecode at `fps`.
#include "clips/cliprecord.h"
#include "formats/wav/wavchunks.h"
#include "formats/wav/wavfile.h"
#include "formats/wav/xmlmap.h"

#include <cstdint>

namespace k64 {

class Waveparser : public ClipRecord {
public:
    // An empty record; nothing is read.
    explicit Waveparser(UserInterface &owner);
    // Reads the file; nothing is ever written by reading (a file without a
    // bext chunk shows the start 1 and gets its chunk when a change is
    // written). Throws Error naming the file.
    Waveparser(UserInterface &owner, const QString &fullpath);

    Kind kind() const override { return Kind::Wave; }

    // The chunk walk, sample format, length and start time of `path`.
    void parseWav(const QString &path);
    // The shown start (`info.start`) from the time reference at the sample rate and `info.rate` ("0" read as "25").
    void setdisplaytc();

    static std::vector<XmlValue> get_recursevely(const XmlValue &map, const QString &field)
    {
        return k64::get_recursevely(map, field);
    }

    // The chunks, sample format, length and time reference are `info.wav`,
    // always set on a WAV record (empty until the file is read).
    WavFacts &wav() { return *info.wav; }
    const WavFacts &wav() const { return *info.wav; }

    // Bytes the last parseWav() read from the file (headers only).
    int64_t lastParseBytes = 0;
};

} // namespace k64
