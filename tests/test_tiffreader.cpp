// The TIFF tag reader on hand-made files in both byte orders: where values
// lie, how they decode, the EXIF directory and the chain, and malformed files.
#include "imagefixtures.h"
#include "formats/tiff/tiffreader.h"

#include <QtTest>

using namespace k64;
using namespace k64::test;

// Registers Endian with Qt's meta-type system, so QTest::addColumn<Endian> and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(k64::Endian)

class TestTiffReader : public QObject {
    Q_OBJECT
private slots:
    void readsTagsAndOffsets_data();
    void readsTagsAndOffsets();
    void rationalText_data();
    void rationalText();
    void malformed_data();
    void malformed();
    void decodeOnlyLocatesTheRest();
};

// Each row reruns readsTagsAndOffsets with one byte order, so every check below holds for both.
void TestTiffReader::readsTagsAndOffsets_data()
{
    QTest::addColumn<Endian>("order");
    QTest::newRow("little-endian") << Endian::Little;
    QTest::newRow("big-endian") << Endian::Big;
}

void TestTiffReader::readsTagsAndOffsets()
{
    QFETCH(Endian, order);
    // The three lists are, in turn, the first directory's tags, the EXIF directory's tags and a
    // second directory's tags, as the checks below find them. The last tag of the first list is a
    // raw entry of type 3 with count 3: three 2-byte values make 6 bytes, more than the 4-byte
    // value field of an entry holds.
    const QByteArray file = makeTiff(order,
                                     {shortTag(0x100, 64, order), asciiTag(0xC789, "A01"), asciiTag(0xC614, "Camera"),
                                      srationalTag(0xC764, 24000, 1001, order),
                                      bytesTag(0xC763, QByteArray::fromHex("1234560100000000")),
                                      {0x0102, 3, 3, encodeU16(16, order) + encodeU16(16, order) + encodeU16(16, order)}},
                                     {asciiTag(0x9004, "2024:05:06 07:08:09")},
                                     {longTag(0x101, 48, order)});
    BufferSource src(file, QStringLiteral("frame.dng"));
    const TiffFile t = TiffFile::read(src);
    QCOMPARE(t.byteOrder, order);

    const TiffTag *width = t.find(0x100);
    QVERIFY(width);
    QCOMPARE(width->integers, QVector<int64_t>{64});
    QVERIFY(width->inEntry());
    // An entry holds a 2-byte tag, a 2-byte type and a 4-byte count before its value field, so an
    // inline value starts 8 bytes into the entry.
    QCOMPARE(width->valueOffset, width->entryOffset + 8);

    // Every value offset points at the bytes the tag holds.
    for (const TiffTag &tag : t.tags) {
        QVERIFY(tag.decoded);
        // This holds for inline and out-of-line values alike, since both are located only by
        // valueOffset and valueSize.
        QCOMPARE(file.mid(int(tag.valueOffset), int(tag.valueSize)), tag.raw);
    }

    // "A01" with its terminating NUL is 4 bytes and fits in the entry; "Camera" needs 7 and is
    // stored outside it, as the check on 0xC614 confirms.
    const TiffTag *reelInline = t.find(0xC789);
    QVERIFY(reelInline && reelInline->inEntry());
    QCOMPARE(reelInline->text(), QStringLiteral("A01"));
    QCOMPARE(t.find(0xC614)->text(), QStringLiteral("Camera"));
    QVERIFY(!t.find(0xC614)->inEntry());
    // 24000/1001 is already in lowest terms, so its text is unchanged.
    QCOMPARE(t.find(0xC764)->rationals.first().text(), QStringLiteral("24000/1001"));
    // A byte-typed tag decodes to one integer per byte in file order, so byte order plays no part
    // here.
    QCOMPARE(t.find(0xC763)->integers.mid(0, 4), (QVector<int64_t>{0x12, 0x34, 0x56, 0x01}));
    QCOMPARE(t.find(0x0102)->integers, (QVector<int64_t>{16, 16, 16}));

    // The EXIF directory is reached through its pointer and kept apart.
    QVERIFY(!t.find(0x9004));
    QVERIFY(t.findExif(0x9004));
    QCOMPARE(t.findExif(0x9004)->text(), QStringLiteral("2024:05:06 07:08:09"));
    // The second directory of the chain is read too.
    QVERIFY(t.find(0x101));
    // Directories are numbered from 0 along the chain, so 1 is the one the first directory's next
    // pointer leads to.
    QCOMPARE(t.find(0x101)->directory, 1);
}

void TestTiffReader::rationalText_data()
{
    QTest::addColumn<qlonglong>("num");
    QTest::addColumn<qlonglong>("den");
    QTest::addColumn<QString>("text");
    QTest::newRow("already lowest") << 24000LL << 1001LL << "24000/1001";
    // 25000 and 2000 share 1000, leaving 25/2.
    QTest::newRow("reduces") << 25000LL << 2000LL << "25/2";
    QTest::newRow("whole") << 25LL << 1LL << "25";
    QTest::newRow("whole after reducing") << 30000LL << 1000LL << "30";
    // A negative denominator moves its sign to the numerator: 25/-2 becomes -25/2.
    QTest::newRow("sign on the numerator") << 25LL << -2LL << "-25/2";
    // With a zero denominator nothing is reduced, and the pair is shown as stored.
    QTest::newRow("zero denominator kept") << 7LL << 0LL << "7/0";
    // 0/5 reduces to 0/1 and, like any denominator of 1, drops the /1.
    QTest::newRow("zero") << 0LL << 5LL << "0";
}

void TestTiffReader::rationalText()
{
    QFETCH(qlonglong, num);
    QFETCH(qlonglong, den);
    QFETCH(QString, text);
    QCOMPARE((TiffRational{num, den}.text()), text);
}

void TestTiffReader::malformed_data()
{
    QTest::addColumn<QByteArray>("file");
    const Endian le = Endian::Little;
    QTest::newRow("empty") << QByteArray();
    // The first two bytes must name a byte order, and "XX" names neither.
    QTest::newRow("no byte-order mark") << QByteArray("XX*\0\x08\0\0\0", 8);
    // The version field holds '+' rather than the '*' of the other rows, and the file must be
    // refused.
    QTest::newRow("BigTIFF") << QByteArray("II+\0\x08\0\0\0", 8);
    // Points the first directory at offset 0xff in a file only 8 bytes long.
    QTest::newRow("directory past the end") << QByteArray("II*\0\xff\0\0\0", 8);
    QByteArray truncated = makeTiff(le, {asciiTag(0xC614, "Camera")}, {}, {}, 0);
    // Dropping the last four bytes leaves the out-of-line "Camera" text running past the end of
    // the file.
    truncated.chop(4);
    QTest::newRow("value past the end") << truncated;
    QByteArray looping = makeTiff(le, {shortTag(0x100, 1, le)}, {}, {}, 0);
    // The next-directory pointer follows the 8-byte header, the 2-byte entry count and the single
    // 12-byte entry.
    putBytes(looping, 8 + 2 + 12, encodeU32(8, le)); // next directory: itself
    QTest::newRow("chain loops") << looping;
    QByteArray huge = makeTiff(le, {bytesTag(0xC763, QByteArray(8, '\0'))}, {}, {}, 0);
    // Offset 14 is the first entry's count, which comes after its 2-byte tag and 2-byte type.
    putBytes(huge, 8 + 2 + 4, encodeU32(0xFFFFFFFFu, le)); // count far past the file
    QTest::newRow("count past the end") << huge;
}

void TestTiffReader::malformed()
{
    QFETCH(QByteArray, file);
    BufferSource src(file, QStringLiteral("bad.dng"));
    // Every row must throw FormatError, and the error must carry the source's name.
    try {
        TiffFile::read(src);
        QFAIL("no error");
    } catch (const FormatError &e) {
        QCOMPARE(e.file(), QStringLiteral("bad.dng"));
    }
}

void TestTiffReader::decodeOnlyLocatesTheRest()
{
    const Endian be = Endian::Big;
    const QByteArray file = makeTiff(be, {asciiTag(0xC614, "Camera"), asciiTag(0xC789, "REEL01")});
    BufferSource src(file);
    // Only the listed tags are decoded; every other tag is still located in the file.
    const TiffFile t = TiffFile::read(src, {0xC789});
    QVERIFY(!t.find(0xC614)->decoded);
    QVERIFY(t.find(0xC614)->valueOffset > 0);
    QCOMPARE(t.find(0xC789)->text(), QStringLiteral("REEL01"));
}

QTEST_APPLESS_MAIN(TestTiffReader)
#include "test_tiffreader.moc"
