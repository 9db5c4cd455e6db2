/*
 * Builds WAV byte streams for tests from chunk lists, with helpers that make the data of fmt,
 * bext, ds64 and iXML chunks and that read little-endian integers back. buildWav writes each chunk
 * as id, 32-bit size and data, then wraps the chunks in the 12-byte header. put16, put32 and put64
 * write little-endian, as RIFF stores its integers.
 */
#include "wavfixture.h"

namespace k64::test {

namespace {

void put16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void put32(QByteArray &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

void put64(QByteArray &b, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

} // namespace

QByteArray wavFmt(int channels, uint32_t rate, int bits)
{
    QByteArray b;
    // Format tag 1 marks integer PCM.
    put16(b, 1);
    put16(b, uint16_t(channels));
    put32(b, rate);
    // Block align is channels * bits / 8 and byte rate is rate times that; 2 channels of 24 bits
    // at 48000 give 6 and 288000.
    put32(b, rate * uint32_t(channels * bits / 8));
    put16(b, uint16_t(channels * bits / 8));
    put16(b, uint16_t(bits));
    return b;
}

QByteArray wavBext(const QByteArray &description, uint64_t timeReference)
{
    // The Description is cut or zero-padded to 256 bytes, and the next 82 zero bytes cover the
    // four fields after it. TimeReference thus lands at offset 338, little-endian, and zeros fill
    // the rest up to 602 bytes.
    QByteArray b = description.left(256);
    b.append(QByteArray(256 - b.size(), '\0'));
    b.append(QByteArray(32 + 32 + 10 + 8, '\0'));
    put64(b, timeReference);
    b.append(QByteArray(602 - b.size(), '\0'));
    return b;
}

QByteArray wavDs64(uint64_t riffSize, uint64_t dataSize, uint64_t sampleCount)
{
    QByteArray b;
    put64(b, riffSize);
    put64(b, dataSize);
    put64(b, sampleCount);
    // A table length of 0 completes the 28 bytes: three 64-bit sizes and one 32-bit count.
    put32(b, 0);
    return b;
}

QByteArray wavIxml(uint64_t timeReference, uint32_t high)
{
    // The same values go into the timestamp fields and into the bext copy fields: t into both low
    // fields and h into both high fields.
    const QByteArray t = QByteArray::number(qulonglong(timeReference));
    const QByteArray h = QByteArray::number(high);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BWFXML>\n<IXML_VERSION>2.1</IXML_VERSION>\n"
           "<PROJECT>Field</PROJECT>\n<TAPE>R7</TAPE>\n"
           "<SPEED>\n<MASTER_SPEED>25/1</MASTER_SPEED>\n"
           "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>" + h + "</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>\n"
           "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>" + t + "</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>\n"
           "<TIMESTAMP_SAMPLE_RATE>48000</TIMESTAMP_SAMPLE_RATE>\n</SPEED>\n"
           "<BEXT>\n<BWF_DESCRIPTION>sSPEED=025.000-ND</BWF_DESCRIPTION>\n"
           "<BWF_TIME_REFERENCE_LOW>" + t + "</BWF_TIME_REFERENCE_LOW>\n"
           "<BWF_TIME_REFERENCE_HIGH>" + h + "</BWF_TIME_REFERENCE_HIGH>\n</BEXT>\n</BWFXML>\n";
}

QByteArray buildWav(const QVector<WavChunk> &chunks, const QByteArray &mark, std::optional<uint32_t> riffSize)
{
    QByteArray body;
    for (const WavChunk &c : chunks) {
        // Ids are padded with spaces or cut so they are exactly 4 bytes.
        body.append(c.id.leftJustified(4, ' ', true));
        // sizeField lets a test write a size that disagrees with the data; the pad byte is never
        // counted in the size.
        put32(body, c.sizeField ? *c.sizeField : uint32_t(c.data.size()));
        body.append(c.data);
        if ((c.data.size() & 1) && c.pad)
            body.append('\0');
    }
    QByteArray out = mark.leftJustified(4, ' ', true);
    // The default RIFF size is the body plus the 4 bytes of "WAVE", which is the file size less 8.
    put32(out, riffSize ? *riffSize : uint32_t(body.size() + 4));
    out.append("WAVE");
    out.append(body);
    return out;
}

uint32_t le32(const QByteArray &b, int pos)
{
    uint32_t v = 0;
    // Reads from the highest byte down, so b[pos] ends up as the lowest byte; pos must leave 4
    // bytes in b.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b[pos + i]);
    return v;
}

uint64_t le64(const QByteArray &b, int pos)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | uint8_t(b[pos + i]);
    return v;
}

} // namespace k64::test
