#pragma once
// A reader of TIFF tag directories: enough of TIFF 6.0 to find tags, their
// values and where those values lie in the file, for formats built on TIFF
// (DNG). It walks the directory chain from the header and the EXIF directory;
// it does not descend into sub-images, maker notes or thumbnails.
#include "io/bytes.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>

namespace k64 {

namespace tifftype {
enum : uint16_t {
    Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SByte = 6, Undefined = 7,
    SShort = 8, SLong = 9, SRational = 10, Float = 11, Double = 12, Ifd = 13,
};
}

struct TiffRational {
    int64_t numerator = 0;
    int64_t denominator = 1;
    // "N/D" in lowest terms with the sign on N, "N" when D is 1; "N/0" as stored.
    QString text() const;
};

struct TiffTag {
    uint16_t number = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    bool exif = false;        // found in the EXIF directory
    int directory = 0;        // position in the chain (0 = first); the EXIF directory's tags keep its parent's
    int64_t entryOffset = 0;  // absolute offset of the 12-byte directory entry
    int64_t valueOffset = 0;  // absolute offset of the value bytes (entryOffset + 8 when they fit in the entry)
    int64_t valueSize = 0;    // count times the size of the type
    bool inEntry() const { return valueSize <= 4; }

    // Values, decoded by type. Values above TiffFile::kDecodeLimit bytes are
    // located but not read (`decoded` false).
    bool decoded = false;
    QVector<int64_t> integers;         // BYTE, SBYTE, UNDEFINED, SHORT, SSHORT, LONG, SLONG, IFD
    QVector<double> reals;             // FLOAT, DOUBLE
    QVector<TiffRational> rationals;   // RATIONAL, SRATIONAL
    QByteArray raw;                    // the value bytes as stored (when decoded)
    // ASCII (or bytes) up to the first zero byte, decoded as UTF-8.
    QString text() const;
};

class TiffFile {
public:
    static constexpr int64_t kDecodeLimit = 65536;
    static constexpr int kMaxDirectories = 64;

    // Reads the header and every directory; FormatError naming the source for
    // anything that is not a well-formed TIFF (entries or values past the end,
    // a directory chain that loops). With `decodeOnly` given, only those tags'
    // values are read (the others are located); empty reads every value.
    static TiffFile read(ByteSource &src, const QVector<uint16_t> &decodeOnly = {});

    Endian byteOrder = Endian::Little;
    QVector<TiffTag> tags;

    // The first tag with this number in the directory chain, or nullptr.
    const TiffTag *find(uint16_t number) const;
    // The tag with this number in the EXIF directory, or nullptr.
    const TiffTag *findExif(uint16_t number) const;
};

// Size in bytes of one value of a TIFF type; 0 for a type TIFF does not define.
int tiffTypeSize(uint16_t type);

} // namespace k64
