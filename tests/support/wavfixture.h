#pragma once
// A small writer of WAV files for what ffmpeg does not make: iXML chunks,
// odd-sized chunks with or without their pad byte, chunks behind the data,
// RF64 layouts, missing or damaged chunks.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace k64::test {

struct WavChunk {
    WavChunk(QByteArray i, QByteArray d = {}, bool p = true, std::optional<uint32_t> s = std::nullopt)
        : id(std::move(i)), data(std::move(d)), pad(p), sizeField(s) {}
    QByteArray id;
    QByteArray data;
    bool pad = true;                    // a 0 byte after data of odd size
    std::optional<uint32_t> sizeField;  // the size written, when not data.size()
};

// "fmt " data of PCM: channels, rate, bits.
QByteArray wavFmt(int channels, uint32_t rate, int bits);
// 602 bytes of bext data: a Description and a TimeReference.
QByteArray wavBext(const QByteArray &description, uint64_t timeReference);
// 28 bytes of ds64 data.
QByteArray wavDs64(uint64_t riffSize, uint64_t dataSize, uint64_t sampleCount = 0);
// The iXML document of a recorder that repeats the time reference in both fields.
QByteArray wavIxml(uint64_t timeReference, uint32_t high = 0);

// Chunks after a 12-byte header with `mark` and a RIFF size of the whole file
// less 8 (or `riffSize` when given).
QByteArray buildWav(const QVector<WavChunk> &chunks, const QByteArray &mark = "RIFF",
                    std::optional<uint32_t> riffSize = std::nullopt);

uint32_t le32(const QByteArray &b, int pos);
uint64_t le64(const QByteArray &b, int pos);

} // namespace k64::test
