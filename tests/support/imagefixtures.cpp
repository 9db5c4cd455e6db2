/*
 * Builds test images as raw bytes and through external tools. The tag helpers each encode one TIFF
 * entry, and makeTiff lays out the header, directories, overflow values and tail, filling in the
 * EXIF pointer once directory offsets are known. The DNG helpers run convert and exiftool and read
 * tags back with exiftool. makeArriFrame puts header fields into a patterned frame, and
 * differingOffsets lists where two byte arrays disagree.
 */
#include "imagefixtures.h"

#include "testsupport.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace k64::test {

FixtureTag asciiTag(uint16_t number, const QByteArray &text)
{
    // The count includes the added zero byte, so "ab" gives count 3 and a 3-byte value that fits
    // inside its entry.
    return {number, 2, uint32_t(text.size() + 1), text + QByteArray(1, '\0')};
}

FixtureTag bytesTag(uint16_t number, const QByteArray &bytes) { return {number, 1, uint32_t(bytes.size()), bytes}; }

FixtureTag srationalTag(uint16_t number, int32_t num, int32_t den, Endian e)
{
    // Signed parts are stored as their 32-bit two's complement bit patterns, numerator first,
    // giving 8 bytes that always go outside the entry.
    return {number, 10, 1, encodeU32(uint32_t(num), e) + encodeU32(uint32_t(den), e)};
}

FixtureTag rationalTag(uint16_t number, uint32_t num, uint32_t den, Endian e)
{
    return {number, 5, 1, encodeU32(num, e) + encodeU32(den, e)};
}

FixtureTag shortTag(uint16_t number, uint16_t v, Endian e) { return {number, 3, 1, encodeU16(v, e)}; }
FixtureTag longTag(uint16_t number, uint32_t v, Endian e) { return {number, 4, 1, encodeU32(v, e)}; }

QByteArray makeTiff(Endian e, const QVector<FixtureTag> &ifd0In, const QVector<FixtureTag> &exif,
                    const QVector<FixtureTag> &ifd1, int tail)
{
    QVector<FixtureTag> ifd0 = ifd0In;
    if (!exif.isEmpty())
        ifd0.append(longTag(0x8769, 0, e)); // patched below
    // A directory takes a 2-byte count, 12 bytes per entry and a 4-byte next pointer; three tags
    // plus the EXIF pointer give 54 bytes, so the EXIF directory starts at 62.
    auto dirSize = [](const QVector<FixtureTag> &d) { return 2 + int64_t(d.size()) * 12 + 4; };
    const int64_t ifd0At = 8;
    const int64_t exifAt = ifd0At + dirSize(ifd0);
    const int64_t ifd1At = exifAt + (exif.isEmpty() ? 0 : dirSize(exif));
    // Values longer than 4 bytes are placed after all directories, in the order the directories
    // are written.
    int64_t valuesAt = ifd1At + (ifd1.isEmpty() ? 0 : dirSize(ifd1));
    if (!exif.isEmpty())
        ifd0.last().value = encodeU32(uint32_t(exifAt), e);

    QByteArray values;
    auto directory = [&](const QVector<FixtureTag> &d, int64_t next) {
        QByteArray out = encodeU16(uint16_t(d.size()), e);
        for (const FixtureTag &t : d) {
            out += encodeU16(t.number, e) + encodeU16(t.type, e) + encodeU32(t.count, e);
            if (t.value.size() <= 4) {
                out += t.value + QByteArray(4 - t.value.size(), '\0');
            } else {
                // Each out-of-entry value starts at an even offset, with a zero byte inserted when
                // the running offset is odd.
                if ((valuesAt + values.size()) % 2)
                    values += '\0';
                out += encodeU32(uint32_t(valuesAt + values.size()), e);
                values += t.value;
            }
        }
        return out + encodeU32(uint32_t(next), e);
    };
    // The byte-order mark comes first, then the magic number in that order, then the first
    // directory's offset.
    QByteArray file = e == Endian::Little ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    file += encodeU32(uint32_t(ifd0At), e);
    // The first directory links to the second when there is one; the EXIF directory and the last
    // directory end with 0.
    file += directory(ifd0, ifd1.isEmpty() ? 0 : ifd1At);
    if (!exif.isEmpty())
        file += directory(exif, 0);
    if (!ifd1.isEmpty())
        file += directory(ifd1, 0);
    file += values;
    // The tail repeats a 32-byte pattern so that stray writes into it show.
    for (int i = 0; i < tail; ++i)
        file += char(0xA0 + i % 32);
    return file;
}

// Builds the TIFF beside the target, turns it into a DNG in place with exiftool, then moves it
// onto path, returning the first failing step's message.
QString makeExiftoolDng(const QString &path, bool bigEndian, const QStringList &exiftoolArgs)
{
    const QString tif = path + QStringLiteral(".tif");
    QStringList convertArgs{"-size", "64x48", "gradient:red-blue", "-depth", "16", "-compress", "none"};
    if (bigEndian)
        convertArgs << "-define" << "tiff:endian=msb";
    convertArgs << tif;
    const ToolResult c = runTool(QStringLiteral("convert"), convertArgs);
    if (!c.ok())
        return QStringLiteral("convert failed: ") + QString::fromUtf8(c.err);
    QStringList args{"-q", "-overwrite_original", "-DNGVersion=1.4.0.0", "-DNGBackwardVersion=1.1.0.0",
                     "-UniqueCameraModel=X"};
    args << exiftoolArgs << QFileInfo(tif).absoluteFilePath();
    const ToolResult x = runTool(QStringLiteral("exiftool"), args);
    if (!x.ok())
        return QStringLiteral("exiftool failed: ") + QString::fromUtf8(x.err);
    // The old file is removed first, because QFile::rename does not overwrite an existing file.
    QFile::remove(path);
    if (!QFile::rename(tif, path))
        return QStringLiteral("cannot rename ") + tif;
    return {};
}

QStringList dngTagArgs(const QString &tc, const QString &rate, const QString &reel)
{
    QStringList a;
    if (!tc.isEmpty())
        a << QStringLiteral("-TimeCodes=") + tc;
    if (!rate.isEmpty())
        a << QStringLiteral("-FrameRate=") + rate;
    if (!reel.isEmpty())
        a << QStringLiteral("-ReelName=") + reel;
    return a;
}

QStringList exiftoolValues(const QStringList &paths, const QString &tag)
{
    QStringList out;
    for (const QString &p : paths) {
        const ToolResult r = runTool(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-") + tag,
                                                                  QFileInfo(p).absoluteFilePath()});
        // A failed run still adds an entry from its output, so the list keeps one value per path.
        out << QString::fromUtf8(r.out).trimmed();
    }
    return out;
}

QByteArray makeArriFrame(uint32_t projectRate, const QByteArray &timeAddress, uint32_t timeBase,
                         const QByteArray &reel, int size)
{
    QByteArray f(size, '\0');
    for (int i = 0; i < size; ++i)
        f[i] = char(0x11 + i % 200);
    // The mark, the byte-order word and the header size every ARRI frame starts with.
    putBytes(f, 0, QByteArrayLiteral("ARRI"));
    putBytes(f, 4, encodeU32(0x12345678u, Endian::Little));
    // A frame shorter than 4096 bytes declares its own size as its header size.
    putBytes(f, 8, encodeU32(uint32_t(std::min(size, 4096)), Endian::Little));
    putBytes(f, 420, encodeU32(projectRate, Endian::Little));
    putBytes(f, 424, timeAddress.left(4));
    putBytes(f, 432, encodeU32(timeBase, Endian::Little));
    // The reel is padded with zeros or cut so that it fills exactly 8 bytes.
    putBytes(f, 1272, (reel + QByteArray(8, '\0')).left(8));
    return f;
}

QVector<int64_t> differingOffsets(const QByteArray &a, const QByteArray &b)
{
    QVector<int64_t> out;
    const int n = std::max(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const char x = i < a.size() ? a[i] : '\0';
        const char y = i < b.size() ? b[i] : '\0';
        // Past the shorter array a real zero would equal the padding, so the second test marks
        // every offset beyond its end; "ab" against "ab\0" gives offset 2.
        if (x != y || (i >= a.size()) != (i >= b.size()))
            out << i;
    }
    return out;
}

} // namespace k64::test
