#pragma once
// Reading and writing the start of a WAV, Broadcast WAV or RF64 file: the
// chunk headers, sample format and length, and the time reference that bext
// and iXML carry. Headers only; audio data is never read.
#include "formats/wav/wavchunks.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace k64 {

struct WavHeader {
    RiffList rifflist;
    int channels = 0;
    int samrate = 0;          // Hz
    int bitspersample = 0;
    int64_t dursam = 0;       // sample frames
    bool hasBext = false;
    // The stored time reference (1 without bext). Signed: a stored value past
    // 2^63 - 1 (never written by a recorder) reads as negative.
    int64_t sam = 1;
    QString fps;              // from the bext Description, else `fallbackFps`
    int64_t bytesRead = 0;
};
// FormatError naming the file when a chunk the reading needs is missing or damaged.
WavHeader readWavHeader(const QString &path, const QString &fallbackFps);

struct WavWrite {
    QStringList notes;        // lines for standard output
    bool appendedBext = false;
    int64_t bextPosition = 0; // where an appended bext chunk starts
};
// Writes `timeReference` into bext (a file without one gets a bext chunk
// appended) and the iXML time fields, as one all-or-nothing change of the file
// at `path`, whose chunks `rifflist` gives. Error naming the file when a chunk
// is no longer where `rifflist` says.
WavWrite writeTimeReference(const QString &path, const RiffList &rifflist, uint64_t timeReference);

} // namespace k64
