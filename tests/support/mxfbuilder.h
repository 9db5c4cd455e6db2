#pragma once
// A small writer of MXF files for tests: just the KLV structure that the
// timecode reader walks (partition packs, primer, Timecode Component sets,
// fill, dark sets, a stand-in essence element, the Random Index Pack), in
// layouts that ffmpeg does not make.
#include <QByteArray>
#include <QVector>
#include <cstdint>

namespace k64::test {

struct MxfLayout {
    int runIn = 0;                         // bytes before the header partition
    QVector<quint64> starts{90000, 90000}; // one Timecode Component per value
    // The footer's copy of the header metadata, one start per component; empty:
    // the footer holds no metadata, only `footerTail`.
    QVector<quint64> footerStarts;
    QByteArray footerTail;                 // a KLV after the footer partition pack
    bool footer = true;                    // write a footer partition at all
    bool footerInHeader = true;            // else only the Random Index Pack names it
    bool rip = true;
    int berBytes = 0;                      // long-form length bytes of every KLV; 0: shortest form
    bool dropFlag = false;
    // Local tags as the primer maps them.
    quint16 startTag = 0x1501;
    quint16 dropTag = 0x1503;
    quint16 durationTag = 0x0202;
    bool mapStart = true;
    bool mapDrop = true;
    int startLength = 8;                   // bytes of the Start Timecode property
    bool darkAndFill = false;              // dark sets and fill items among the sets
    // Essence bytes that the fixture does not hold: a hole of this size, left
    // sparse on disk, before the footer (see writeMxf).
    qint64 essenceGap = 0;
};

struct MxfFixture {
    QByteArray bytes;
    QVector<qint64> starts;       // header Start Timecode offsets, in file order
    QVector<qint64> drops;        // header Drop Frame offsets
    QVector<qint64> footerStarts; // the footer metadata's Start Timecode offsets
    qint64 footerpos = 0;         // footer offset from the header partition pack
    qint64 gapAt = -1;            // where the essence hole starts in `bytes`
    qint64 gap = 0;
    qint64 fileSize() const { return bytes.size() + gap; }
};

MxfFixture buildMxf(const MxfLayout &layout);
// Writes the fixture, leaving its essence hole unwritten (sparse).
bool writeMxf(const QString &path, const MxfFixture &f);

// One KLV with the given key; `berBytes` 0 chooses the short form when it fits.
QByteArray mxfKlv(const QByteArray &key, const QByteArray &value, int berBytes = 0);
QByteArray mxfUl(std::initializer_list<int> bytes);
QByteArray be(quint64 v, int n);

} // namespace k64::test
