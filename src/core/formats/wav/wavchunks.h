#pragma once
// The RIFF/RF64 pieces of a Broadcast WAV file that the WAV record reads and
// rewrites, kept apart from the record so they can be exercised on bytes alone.
#include "io/bytes.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace k64 {

struct WaveChunk {
    int64_t position = 0; // file offset of the chunk's ID
    uint64_t size = 0;    // size of its data (the 64-bit size from ds64 for an RF64 data chunk)
};
using RiffList = QMap<QString, WaveChunk>;

// Chunk layout facts the reader and writer share.
namespace wav {
inline constexpr int64_t kFmtFields = 10;       // channel count, after the format tag
inline constexpr int64_t kDs64RiffSize = 8;     // 64-bit RIFF size
inline constexpr int64_t kDs64DataSize = 16;    // 64-bit data size
inline constexpr int64_t kBextDescription = 8;  // 256-byte Description
inline constexpr int64_t kBextDescriptionSize = 256;
inline constexpr int64_t kBextTimeReference = 346; // 64-bit TimeReference
inline constexpr uint32_t kBextDataSize = 602;
inline constexpr int64_t kBextChunkSize = 8 + kBextDataSize; // 610
}

// True when `bytes` is strict UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF, no sequence cut short).
bool isValidUtf8(const QByteArray &bytes);

// Walks the chunks from offset 12. A later chunk replaces an earlier one of the
// same ID; a chunk of size 0 ends the walk, as does the end of the file. After
// data of odd size a 0 byte is a pad byte, any other byte starts the next chunk.
// FormatError for an ID that is not UTF-8, a header cut short, or an RF64 data
// chunk with no ds64 chunk before it. Reads headers only.
RiffList walkChunks(ByteReader &reader);

// The frame rate a bext Description names on a "speed" or "framerate" line,
// or `fallback` when it names none.
QString descriptionRate(const QByteArray &description, const QString &fallback);

// A minimal bext chunk (header included) holding `timeReference`.
QByteArray makeBextChunk(uint64_t timeReference);

// The iXML rewrite of one time reference.
struct IxmlRewrite {
    QByteArray bytes;     // to be written at the start of the chunk's data; empty: nothing in place
    // When the new text does not fit the chunk: the whole data of a new iXML
    // chunk (the old one is then retired as JUNK). Empty otherwise.
    QByteArray relocated;
    QStringList notes;    // lines for standard output
};
// The fields that repeat the time reference, as pairs of its low and high
// 32-bit words.
struct IxmlTimeField {
    QString low, high;
};
inline const QVector<IxmlTimeField> &ixmlTimeFields()
{
    static const QVector<IxmlTimeField> f{
        {QStringLiteral("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO"), QStringLiteral("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI")},
        {QStringLiteral("BWF_TIME_REFERENCE_LOW"), QStringLiteral("BWF_TIME_REFERENCE_HIGH")},
    };
    return f;
}
// Spare bytes given to an iXML chunk that is written anew, so the next change
// of the time reference fits in place.
inline constexpr int kIxmlSpare = 64;
// `data` is the chunk's whole data. Each low field gets the time reference
// modulo 2^32 and each high field the time reference divided by 2^32 (a high
// field is added after its low one where the document lacks it and the value
// needs it). The new text in place never reaches the chunk's last 8 bytes and
// always leaves a well-formed document behind: a shorter text is followed by
// blanks over what remains of the old one; a changed text that cannot fit is
// given as `relocated`. FormatError (naming `file`) when the data is not UTF-8.
IxmlRewrite rewriteIxml(const QByteArray &data, uint64_t timeReference, const QString &file);

} // namespace k64
