#include "wavchunks.h"

#include "formats/wav/xmlmap.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <optional>

namespace k64 {

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int64_t n = bytes.size();
    int64_t i = 0;
    auto cont = [&](int64_t at, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return at < n && p[at] >= lo && p[at] <= hi;
    };
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            i += 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!cont(i + 1))
                return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80; // no overlong forms
            const unsigned char hi = c == 0xED ? 0x9F : 0xBF; // no surrogates
            if (!cont(i + 1, lo, hi) || !cont(i + 2))
                return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
            if (!cont(i + 1, lo, hi) || !cont(i + 2) || !cont(i + 3))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

RiffList walkChunks(ByteReader &reader)
{
    RiffList list;
    const int64_t fileSize = reader.size();
    std::optional<uint64_t> ds64DataSize;
    int64_t pos = 12;
    while (pos < fileSize) {
        if (!reader.has(pos, 8))
            reader.fail(Reason::translate("k64::Wave", "the chunk header at offset %1 is cut short by the end of the file").arg(pos));
        const QByteArray idBytes = reader.bytes(pos, 4);
        if (!isValidUtf8(idBytes))
            reader.fail(Reason::translate("k64::Wave", "the chunk ID at offset %1 is not text").arg(pos));
        const QString id = QString::fromUtf8(idBytes);
        uint64_t size = reader.u32le(pos + 4);
        if (id == QLatin1String("ds64"))
            ds64DataSize = reader.u64le(pos + wav::kDs64DataSize);
        if (id == QLatin1String("data") && size == 0xFFFFFFFFu) {
            if (!ds64DataSize)
                reader.fail(Reason::translate("k64::Wave", "the data chunk takes its size from a ds64 chunk, but none stands before it"));
            size = *ds64DataSize;
        }
        list.insert(id, WaveChunk{pos, size});
        if (size == 0)
            break;
        // A chunk that claims more than the file holds ends the walk (a
        // recording cut short); checked before the sum so it cannot overflow.
        if (size >= uint64_t(fileSize - pos))
            break;
        int64_t next = pos + 8 + int64_t(size);
        if (next >= fileSize)
            break;
        if ((size & 1) && reader.u8(next) == 0)
            next += 1;
        pos = next;
    }
    return list;
}

QString descriptionRate(const QByteArray &description, const QString &fallback)
{
    QString fps = fallback;
    const QString text = QString::fromUtf8(description);
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        const QString low = line.toLower();
        if (!low.contains(QLatin1String("speed")) && !low.contains(QLatin1String("framerate")))
            continue;
        if (!line.contains(QLatin1Char('=')))
            break;
        const QString value = line.section(QLatin1Char('='), 1, 1);
        if (value.contains(QLatin1String("23")))
            fps = QStringLiteral("23.976");
        if (value.contains(QLatin1String("24")))
            fps = QStringLiteral("24");
        if (value.contains(QLatin1String("25")))
            fps = QStringLiteral("25");
        if (value.contains(QLatin1String("29"))) {
            fps = QStringLiteral("29.97d");
            // Only a lower-case "nd" marks non-drop here; recorders write
            // "-ND" for other rates, where it must not matter.
            if (value.contains(QLatin1String("nd")))
                fps = QStringLiteral("29.97");
        }
        if (value.contains(QLatin1String("30")))
            fps = QStringLiteral("30");
    }
    return fps;
}

QByteArray makeBextChunk(uint64_t timeReference)
{
    QByteArray chunk(int(wav::kBextChunkSize), '\0');
    putBytes(chunk, 0, QByteArrayLiteral("bext"));
    putBytes(chunk, 4, encodeU32(wav::kBextDataSize, Endian::Little));
    putBytes(chunk, wav::kBextTimeReference, encodeU64(timeReference, Endian::Little));
    return chunk;
}

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isPadByte(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What a strict parser may still accept once control characters are gone.
QString printableAscii(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if ((u >= 0x20 && u < 0x7F) || u == '\t' || u == '\n' || u == '\r' || u == 0x0B || u == 0x0C)
            out += ch;
    }
    return out;
}

} // namespace

IxmlRewrite rewriteIxml(const QByteArray &data, uint64_t timeReference, const QString &file)
{
    IxmlRewrite result;
    const QByteArray body = data.startsWith(kBom) ? data.mid(kBom.size()) : data;
    if (!isValidUtf8(body))
        throw FormatError(file, Reason::translate("k64::Wave", "the iXML chunk is not UTF-8 text"));
    const QString text = QString::fromUtf8(body);

    XmlValue map;
    bool haveMap = parseXmlToMap(text, map);
    if (!haveMap)
        haveMap = parseXmlToMap(printableAscii(text), map);

    // The replacement works on the text as stored, so everything the parser
    // would normalise (layout, other fields) stays byte for byte. Readers put
    // the two words together, so each pair must hold the whole value.
    const QString lowValue = QString::number(timeReference & 0xFFFFFFFFu);
    const QString highValue = QString::number(timeReference >> 32);
    QString newText = text;
    auto open = [](const QString &field) { return QLatin1Char('<') + field + QLatin1Char('>'); };
    auto close = [](const QString &field) { return QStringLiteral("</") + field + QLatin1Char('>'); };
    auto replaceField = [&](const QString &field, const QString &value) {
        if (!haveMap) {
            // Not XML that a strict parser takes; lenient readers still find
            // the elements, so they are rewritten where they stand as text.
            const QRegularExpression element(QRegularExpression::escape(open(field)) + QStringLiteral("[^<]*<"));
            if (!newText.contains(element))
                result.notes << QCoreApplication::translate("k64::Wav", "%1 Not in iXML").arg(field);
            newText.replace(element, open(field) + value + QLatin1Char('<'));
            return;
        }
        for (const XmlValue &v : get_recursevely(map, field)) {
            if (!v.isText()) {
                result.notes << QCoreApplication::translate("k64::Wav", "%1 Not in iXML").arg(field);
                break;
            }
            // The opening "<" keeps a closing tag followed by the next element
            // from matching an empty value.
            newText.replace(open(field) + v.text + QLatin1Char('<'), open(field) + value + QLatin1Char('<'));
        }
    };
    for (const IxmlTimeField &f : ixmlTimeFields()) {
        const bool hasLow = haveMap ? !get_recursevely(map, f.low).empty() : newText.contains(open(f.low));
        const bool hasHigh = haveMap ? !get_recursevely(map, f.high).empty() : newText.contains(open(f.high));
        replaceField(f.low, lowValue);
        if (hasHigh)
            replaceField(f.high, highValue);
        else if (hasLow && highValue != QLatin1String("0"))
            newText.replace(close(f.low), close(f.low) + open(f.high) + highValue + close(f.high));
    }

    int core = newText.size();
    while (core > 0 && newText[core - 1].unicode() < 0x80 && isPadByte(char(newText[core - 1].unicode())))
        --core;
    QByteArray out = kBom + newText.left(core).toUtf8();
    int64_t oldEnd = data.size();
    while (oldEnd > 0 && isPadByte(data[int(oldEnd - 1)]))
        --oldEnd;
    const int64_t room = int64_t(data.size()) - 8;
    const bool changed = newText != text;
    if (int64_t(out.size()) > room || oldEnd > room) {
        // Packed without spare room: the whole document moves to a new chunk
        // with room to spare, ending on an even size.
        if (changed) {
            out.append(QByteArray(8 + kIxmlSpare + ((out.size() + 8 + kIxmlSpare) % 2), ' '));
            result.relocated = out;
        }
        return result;
    }
    if (int64_t(out.size()) < oldEnd)
        out.append(QByteArray(int(oldEnd - out.size()), ' '));
    if (out != data.left(out.size()))
        result.bytes = out;
    return result;
}

} // namespace k64
