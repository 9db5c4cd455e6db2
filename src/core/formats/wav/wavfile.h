#pragma once
// Reading and writing the start of a WAV, Broadcast WAV or RF64 file: the
// chunk headers, sample format and length, and the time reference that bext
// and iXML carry. Headers only; audio data is never read.
#include "formats/wav/wavchunks.h"
#include "io/safewrite.h"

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
    // The stored time reference (0 without bext). Signed: a stored value past
    // 2^63 - 1 (never written by a recorder) reads as negative.
    int64_t sam = 0;
    QString fps;              // from the bext Description, else `fallbackFps`
    // The data chunk claims more bytes than the file holds, or none: a
    // recording cut short. Such a file is read but never changed.
    bool dataIncomplete = false;
    int64_t bytesRead = 0;
};
// FormatError naming the file when a chunk the reading needs is missing or damaged.
WavHeader readWavHeader(const QString &path, const QString &fallbackFps);

// What a WAV file states beyond the start, rate and length every clip has:
// what a change of its time reference is planned from.
struct WavFacts {
    RiffList rifflist;        // the chunks as the file holds them
    int samrate = 0;          // Hz
    int bitspersample = 0;
    int64_t dursam = 0;       // sample frames
    // The stored time reference: samples since midnight, counted from 0.
    // Signed like a request's `startSample` so offsets can go below 0 and be
    // caught; a stored value past 2^63 - 1 reads as negative.
    int64_t sam = 0;
    // The data chunk claims more than the file holds (or 0): read, never changed.
    bool dataIncomplete = false;
};
// The facts of a header as read.
WavFacts wavFacts(const WavHeader &h);

// The refusal of a change of a file whose recording was cut short.
inline QString incompleteDataReason()
{
    return QStringLiteral("data chunk runs past the end of the file: the recording may be incomplete");
}

// A change of the time reference worked out before anything is written.
struct WavChange {
    FileTransaction tx;       // the writes, in order; nothing applied yet
    QStringList notes;        // lines for standard output
    RiffList rifflist;        // the chunk list once the change is applied
};
// Plans `timeReference` into bext (a file without one gets a bext chunk
// appended) and the iXML time fields (an iXML chunk too small for the new text
// is retired as JUNK and the new text appended as a new iXML chunk) of the
// file at `path`, whose chunks `rifflist` gives. Appended chunks start on an
// even offset (after a pad byte where the file ends on an odd one) and the
// RIFF or ds64 size counts them. Error naming the file when a chunk is no
// longer where `rifflist` says, the data chunk runs past the end of the file,
// or the file would outgrow its size field.
WavChange planTimeReference(const QString &path, const RiffList &rifflist, uint64_t timeReference);

} // namespace k64
