#pragma once
// Reads the metadata of an MXF file (SMPTE ST 377-1) far enough to locate the
// start timecode of every Timecode Component: the partition packs, the primer
// pack that maps local tags to property ULs, and the Timecode Component sets of
// the header metadata and of the footer's copy of it. Nothing but KLV headers,
// partition packs, the primer and the timecode sets is read; essence never is.
#include "io/bytes.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <cstdint>

namespace k64 {

using MxfReport = QVector<QPair<QString, QVariantMap>>;

class MxfReader {
public:
    // Entry kinds of the report. Each entry's map holds
    //   "StartPos" (qint64): file offset of the 8-byte big-endian Start Timecode,
    //   "Start" (qulonglong): its value, a frame count,
    //   "DropPos" (qint64): file offset of the 1-byte Drop Frame flag,
    //   "Drop" (bool): that flag's value,
    //   "Base" (uint): the rounded timecode base,
    // each only when the set holds that property, and always
    //   "Package" (QString): the package whose track holds the component,
    //     "material package" or "source package", numbered ("source package 2")
    //     when several packages of that kind in the same metadata hold timecode
    //     components; empty when no package refers to it.
    static const QString kTimecode;       // sets of the header partition's metadata
    static const QString kFooterTimecode; // sets of the footer partition's metadata

    // Parses the file at once; FormatError naming the file when it is not MXF,
    // is truncated, or its metadata cannot be followed; IoError when it cannot
    // be opened.
    explicit MxfReader(const QString &path);
    explicit MxfReader(ByteSource &src);

    const MxfReport &report() const { return m_report; }
    // Offset of the footer partition as the partition packs count it, from the
    // first byte of the header partition pack (the file offset unless the file
    // starts with a run-in). The footer's copy of a header-metadata value at file
    // offset p lies at p + footerpos(). 0 when the file has no footer partition
    // that could be found.
    int64_t footerpos() const { return m_footerpos; }
    // File offset of the header partition pack (the length of any run-in).
    int64_t headerpos() const { return m_headerpos; }

private:
    struct Klv {
        int64_t pos = 0;
        QByteArray key;
        int64_t valuePos = 0;
        int64_t length = 0;
        int64_t end() const { return valuePos + length; }
    };
    struct Partition {
        int64_t pos = 0;
        int64_t end = 0; // end of the partition pack's KLV
        uint64_t footerPartition = 0;
        uint64_t headerByteCount = 0;
    };

    void parse(ByteSource &src);
    Klv readKlv(ByteReader &r, int64_t pos) const;
    Partition readPartition(ByteReader &r, int64_t pos) const;
    void readMetadata(ByteReader &r, const Partition &p, const QString &kind, bool required);
    QVariantMap readTimecodeSet(ByteReader &r, const Klv &set, const QVector<uint16_t> &startTags,
                                const QVector<uint16_t> &dropTags, const QVector<uint16_t> &baseTags,
                                QByteArray *instanceUid);
    uint64_t footerFromRip(ByteReader &r) const;

    MxfReport m_report;
    int64_t m_footerpos = 0;
    int64_t m_headerpos = 0;
};

} // namespace k64
