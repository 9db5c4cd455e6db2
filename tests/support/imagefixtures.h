#pragma once
// Small frames for image-sequence tests: TIFF files with chosen tags in either
// byte order, DNG frames made by ImageMagick and exiftool, and ARRI frames.
#include "io/bytes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace k64::test {

struct FixtureTag {
    uint16_t number;
    uint16_t type;
    uint32_t count;
    QByteArray value; // already encoded in the file's byte order
};

FixtureTag asciiTag(uint16_t number, const QByteArray &text); // text plus one zero byte
FixtureTag bytesTag(uint16_t number, const QByteArray &bytes);
FixtureTag srationalTag(uint16_t number, int32_t num, int32_t den, Endian e);
FixtureTag rationalTag(uint16_t number, uint32_t num, uint32_t den, Endian e);
FixtureTag shortTag(uint16_t number, uint16_t v, Endian e);
FixtureTag longTag(uint16_t number, uint32_t v, Endian e);

// A TIFF file: header, the first directory (with an EXIF pointer when `exif`
// is not empty), the EXIF directory, optionally a second directory in the
// chain, then the values that do not fit in their entries, then `tail` bytes
// of stand-in image data.
QByteArray makeTiff(Endian e, const QVector<FixtureTag> &ifd0, const QVector<FixtureTag> &exif = {},
                    const QVector<FixtureTag> &ifd1 = {}, int tail = 64);

// A 64x48 16-bit RGB TIFF from ImageMagick turned into a DNG frame by exiftool
// with `exiftoolArgs` (tag assignments). Empty on success, else the reason.
QString makeExiftoolDng(const QString &path, bool bigEndian, const QStringList &exiftoolArgs);
// The standard DNG tags for a frame at `tc` (exiftool's assignments).
QStringList dngTagArgs(const QString &tc, const QString &rate, const QString &reel);
// One exiftool value (-s3) per frame, in the order given.
QStringList exiftoolValues(const QStringList &paths, const QString &tag);

// An ARRI frame of `size` bytes: the mark "ARRI", a header of 4096 bytes (or
// the whole frame when shorter) and the header fields at their offsets, the
// rest filled with a byte pattern so that stray writes show.
QByteArray makeArriFrame(uint32_t projectRate, const QByteArray &timeAddress, uint32_t timeBase,
                         const QByteArray &reel, int size = 4096);

// Offsets at which two byte arrays differ (the shorter one padded).
QVector<int64_t> differingOffsets(const QByteArray &a, const QByteArray &b);

} // namespace k64::test
