// Writing the time reference of WAV files in place: bext and iXML rewrites,
// the bext chunk given to files without one (when a change is written, never
// when a file is only read), iXML without spare room, files of odd length,
// recordings cut short, and the writes that are refused.
// Every write is checked byte for byte against the file before it, and with
// ffprobe and exiftool as readers that share no code with ours.
#include "batch/rowcells.h"
#include "io/safewrite.h"
#include "clips/waveparser.h"
#include "clips/wavechange.h"
#include "clips/kinddriver.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include "timecode/timecode.h"

#include <QtTest>

using namespace k64;
using test::WavChunk;

namespace {

// The UTF-8 byte-order mark, EF BB BF.
const QByteArray kBom("\xEF\xBB\xBF");

// Offsets where two files of equal length differ.
QVector<int> differingBytes(const QByteArray &a, const QByteArray &b)
{
    // Only the common length is compared, so bytes appended past the shorter array never count as
    // differences; growth is checked by size instead.
    QVector<int> out;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out << i;
    return out;
}

// Each range is a (start, length) pair covering start up to start + length - 1. Returns true when
// every offset lies in one of them, and also when there are no offsets at all.
bool allWithin(const QVector<int> &offsets, const QVector<QPair<int, int>> &ranges)
{
    for (int o : offsets) {
        bool in = false;
        for (const auto &r : ranges)
            in = in || (o >= r.first && o < r.first + r.second);
        if (!in)
            return false;
    }
    return true;
}

// ffprobe's reading of the bext time reference, printed bare with no section or key; empty when
// the file has none.
QString ffprobeTimeReference(const QString &path)
{
    const test::ToolResult r = test::runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                                         "default=nw=1:nk=1", path});
    return QString::fromUtf8(r.out).trimmed();
}

// exiftool's tags for the file as one JSON object. -n gives numbers unformatted, and -j wraps each
// file's object in an array, of which the first is taken.
QJsonObject exiftool(const QString &path)
{
    const test::ToolResult r = test::runTool("exiftool", {"-j", "-n", path});
    return QJsonDocument::fromJson(r.out).array().at(0).toObject();
}

// Writes 0.1 s of 24-bit stereo silence at 48 kHz with the extra options. Returns ffmpeg's error
// output on failure and an empty string on success, so callers test isEmpty.
QString makeWithFfmpeg(const QString &path, const QStringList &extra)
{
    QFile::remove(path);
    const test::ToolResult r = test::runTool("ffmpeg", QStringList{"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "0.1",
                                                                   "-c:a", "pcm_s24le"}
                                                           + extra + QStringList{path});
    return r.ok() ? QString() : QString::fromUtf8(r.err);
}

// The iXML chunk's data: parses as XML once its byte-order mark is dropped.
bool wellFormed(QByteArray data)
{
    // data is taken by value, so dropping the mark leaves the caller's bytes as they were.
    if (data.startsWith(kBom))
        data.remove(0, kBom.size());
    QXmlStreamReader r(QString::fromUtf8(data));
    // Reads to the end, so an error anywhere, including in bytes after the root element, makes the
    // result false.
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

} // namespace

// Write tests. Each slot builds its own file in the shared temporary directory, and most compare
// the bytes before and after a change.
class TestWaveWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void timeReferenceToWrite_data();
    void timeReferenceToWrite();
    void bextWrite_data();
    void bextWrite();
    void ixmlWrite();
    void bextAppended_data();
    void bextAppended();
    void ixmlRewrite_data();
    void ixmlRewrite();
    void refused_data();
    void refused();
    void packedIxmlMovesToANewChunk();
    void oddLengthGetsItsPadByte_data();
    void oddLengthGetsItsPadByte();
    void recordingCutShortIsReadNotChanged_data();
    void recordingCutShortIsReadNotChanged();
    void plainRiffPast4GiBRefused();
    void interruptedWriteIsRestored();
    void failedWriteLeavesFileAsItWas();
    void driverPlansWithoutRecord_data();
    void driverPlansWithoutRecord();

private:
    // Full path of a named file in the temporary directory.
    QString path(const QString &name) const { return m_dir.path() + "/" + name; }
    QTemporaryDir m_dir;
    test::ScriptedUi m_ui{QStringLiteral("Linux")};
};

void TestWaveWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    test::isolateSettings(m_dir);
}

// -1 leaves newsam or seconds unset on the request. The rows check how a request becomes the time
// reference to write at 48 kHz.
void TestWaveWriter::timeReferenceToWrite_data()
{
    QTest::addColumn<qint64>("newsam");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<qint64>("expected"); // -2: refused
    QTest::newRow("nothing set: midnight") << qint64(-1) << -1.0 << qint64(0);
    // Both are set, and the sample position wins over the 12 seconds.
    QTest::newRow("newsam") << qint64(345600001) << 12.0 << qint64(345600001);
    // 3600 s × 48000 = 172800000.
    QTest::newRow("seconds at 48 kHz") << qint64(-1) << 3600.0 << qint64(172800000);
    // 0.00001 s × 48000 = 0.48 samples, cut to 0.
    QTest::newRow("seconds cut toward zero") << qint64(-1) << 0.00001 << qint64(0);
    // The seconds of 01:00:00:00 at 23.976 must give the same position as the
    // timecode's own sample position, 172972800, despite binary rounding.
    QTest::newRow("seconds of a 1000/1001 rate") << qint64(-1) << k64::Timecode::fromLabel("23.976", "01:00:00:00").secs()
                                                 << qint64(172972800);
    // A negative position is refused with an Error, whichever source gives it.
    QTest::newRow("negative newsam") << qint64(-5) << -1.0 << qint64(-2);
    QTest::newRow("negative seconds") << qint64(-1) << -2.0 << qint64(-2);
}

// Checks the chosen time reference for one request, or that it throws.
void TestWaveWriter::timeReferenceToWrite()
{
    QFETCH(qint64, newsam);
    QFETCH(double, seconds);
    QFETCH(qint64, expected);
    // Made without a file, so nothing is read; only the sample rate that converting seconds needs
    // is set.
    Waveparser w(m_ui);
    w.wav().samrate = 48000;
    // -1 sets neither.
    if (newsam != -1)
        w.request.startSample = newsam;
    if (seconds != -1)
        w.request.startSeconds = seconds;
    if (expected == -2)
        QVERIFY_EXCEPTION_THROWN(k64::timeReferenceToWrite(w), Error);
    else
        QCOMPARE(qint64(k64::timeReferenceToWrite(w)), expected);
}

// "-rf64 always" makes ffmpeg write an RF64 file.
void TestWaveWriter::bextWrite_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("Broadcast WAV") << QStringList{};
    QTest::newRow("RF64") << QStringList{"-rf64", "always"};
}

// A bext write in place changes exactly the 8 time-reference bytes. 346 is the 8-byte chunk header
// plus the 338 bytes that come before the time reference: Description (256), Originator (32),
// OriginatorReference (32), OriginationDate (10) and OriginationTime (8).
void TestWaveWriter::bextWrite()
{
    QFETCH(QStringList, extra);
    if (!test::haveProgram("ffmpeg") || !test::haveProgram("exiftool"))
        QSKIP("ffmpeg and exiftool are needed");
    const QString file = path("bwf.wav");
    const QString err = makeWithFfmpeg(file, QStringList{"-write_bext", "1", "-metadata", "time_reference=172800000"} + extra);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    const QByteArray before = test::readAll(file);

    Waveparser w(m_ui, file);
    w.request.startSample = 345600001;
    setsam(w);
    const QByteArray after = test::readAll(file);
    // The file already has bext, so its length must not change.
    QCOMPARE(after.size(), before.size());
    const int tr = int(w.wav().rifflist.value("bext").position) + 346;
    QVERIFY(allWithin(differingBytes(before, after), {{tr, 8}}));
    QCOMPARE(test::le64(after, tr), uint64_t(345600001));
    QCOMPARE(ffprobeTimeReference(file), QString("345600001"));
    QCOMPARE(exiftool(file).value("TimeReference").toVariant().toLongLong(), 345600001LL);
    // The record still shows what it read.
    QCOMPARE(w.wav().sam, int64_t(172800000));
    QCOMPARE(shownStart(w.info), QString("01:00:00:00"));
    QCOMPARE(w.request.startSample.value_or(-1), int64_t(345600001));
}

void TestWaveWriter::ixmlWrite()
{
    // A recorder's file: bext and a padded iXML chunk behind the data, both
    // holding 172800000; the new value passes 2^32.
    const uint64_t t = (uint64_t(1) << 32) + 5;
    // 200 spaces of room after the document let a longer value be written in place.
    const QByteArray ixml = test::wavIxml(172800000, 0) + QByteArray(200, ' ');
    const QByteArray bytes = test::buildWav({{"fmt ", test::wavFmt(2, 48000, 24)}, {"bext", test::wavBext("sSPEED=025.000-ND", 172800000)},
                                             {"data", QByteArray(6000, '\0')}, {"iXML", ixml}});
    const QString file = path("ixml.wav");
    test::writeAll(file, bytes);

    Waveparser w(m_ui, file);
    w.request.startSample = int64_t(t);
    setsam(w);
    const QByteArray after = test::readAll(file);
    // Same length: the longer value fits in the iXML chunk's spare room, so no chunk moves.
    QCOMPARE(after.size(), bytes.size());
    const WaveChunk x = w.wav().rifflist.value("iXML");
    const int tr = int(w.wav().rifflist.value("bext").position) + 346;
    // Changes are limited to the bext time reference and the iXML data short of its last 8 bytes;
    // the chunk's own size field and everything else stay as they were.
    QVERIFY(allWithin(differingBytes(bytes, after), {{tr, 8}, {int(x.position) + 8, int(x.size) - 8}}));
    // The iXML chunk's size field still holds the old length.
    QCOMPARE(test::le32(after, int(x.position) + 4), uint32_t(ixml.size()));
    const QByteArray data = after.mid(int(x.position) + 8, int(x.size));
    // The rewrite puts a byte-order mark in front of the document.
    QVERIFY(data.startsWith(kBom));
    QVERIFY(wellFormed(data));
    // 2^32 + 5: low words 5, high words 1.
    QCOMPARE(data.count("_LO>5<"), 1);
    QCOMPARE(data.count("_LOW>5<"), 1);
    QCOMPARE(data.count("_HI>1<"), 1);
    QCOMPARE(data.count("_HIGH>1<"), 1);
    // The old value is gone from every field, not only from the ones checked above.
    QVERIFY(!data.contains("172800000"));

    if (test::haveProgram("exiftool")) {
        const QJsonObject e = exiftool(file);
        QCOMPARE(e.value("TimeReference").toVariant().toULongLong(), qulonglong(t));
        QCOMPARE(e.value("BwfxmlSpeedTimestampSamplesSinceMidnightLo").toVariant().toULongLong(), 5ULL);
        QCOMPARE(e.value("BwfxmlBextBwfTimeReferenceLow").toVariant().toULongLong(), 5ULL);
        QCOMPARE(e.value("BwfxmlBextBwfTimeReferenceHigh").toVariant().toInt(), 1);
        QCOMPARE(e.value("BwfxmlSpeedTimestampSamplesSinceMidnightHi").toVariant().toInt(), 1);
        // Elements the rewrite does not update keep their values, such as the TAPE value R7.
        QCOMPARE(e.value("BwfxmlTape").toVariant().toString(), QString("R7"));
    }
    if (test::haveProgram("ffprobe"))
        QCOMPARE(ffprobeTimeReference(file), QString::number(t));
}

// maker "writer" builds the file with the test's own builder instead of ffmpeg.
void TestWaveWriter::bextAppended_data()
{
    QTest::addColumn<QString>("maker"); // "ffmpeg" or "writer"
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<bool>("rf64");
    QTest::newRow("plain WAV by ffmpeg") << "ffmpeg" << QStringList{} << false;
    QTest::newRow("RF64 by ffmpeg") << "ffmpeg" << QStringList{"-rf64", "always"} << true;
    QTest::newRow("iXML without bext") << "writer" << QStringList{} << false;
}

// A file without bext gets one appended on the first write, and that chunk is changed in place on
// the next write.
void TestWaveWriter::bextAppended()
{
    QFETCH(QString, maker);
    QFETCH(QStringList, extra);
    QFETCH(bool, rf64);
    const QString file = path("nobext.wav");
    if (maker == "ffmpeg") {
        if (!test::haveProgram("ffmpeg"))
            QSKIP("ffmpeg is not installed");
        const QString err = makeWithFfmpeg(file, extra);
        QVERIFY2(err.isEmpty(), qPrintable(err));
    } else {
        test::writeAll(file, test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", QByteArray(960, '\0')},
                                             {"iXML", test::wavIxml(96000) + QByteArray(64, '\0')}}));
    }
    const QByteArray before = test::readAll(file);
    const int oldLength = before.size();

    // Reading shows the start 1 and leaves the file as it was.
    Waveparser w(m_ui, file);
    QCOMPARE(test::readAll(file), before);
    QCOMPARE(shownStart(w.info), QString("00:00:00:00"));
    QVERIFY(!w.wav().rifflist.contains("bext"));
    // No start was requested, so the write gives midnight: time reference 0.
    setsam(w);
    QByteArray after = test::readAll(file);
    // The new chunk is 610 bytes: an 8-byte header plus 602 bytes of data (0x25A, written
    // little-endian in the header).
    QCOMPARE(after.size(), oldLength + 610);
    QCOMPARE(after.mid(oldLength, 8), QByteArray("bext\x5a\x02\x00\x00", 8));
    QCOMPARE(test::le64(after, oldLength + 346), uint64_t(0));
    // All 338 bytes of bext fields before the time reference are zero.
    QCOMPARE(after.mid(oldLength + 8, 338), QByteArray(338, '\0'));
    // The 256 bytes after the time reference's 8, up to the end of the chunk, are zero as well.
    QCOMPARE(after.mid(oldLength + 354), QByteArray(256, '\0'));
    // Byte ranges allowed to differ; at first only the 32-bit RIFF size at offset 4.
    QVector<QPair<int, int>> changed{{4, 4}};
    if (rf64) {
        // In RF64 the 32-bit size stays 0xFFFFFFFF and the new length goes into ds64's 64-bit RIFF
        // size, the first field of its data. That field replaces offset 4 in the allowed ranges.
        QCOMPARE(test::le32(after, 4), 0xFFFFFFFFu);
        const int ds = int(w.wav().rifflist.value("ds64").position);
        QCOMPARE(test::le64(after, ds + 8), uint64_t(after.size() - 8));
        changed = {{ds + 8, 8}};
    } else {
        QCOMPARE(test::le32(after, 4), uint32_t(after.size() - 8));
    }
    // Only the writer-made file has iXML. It is rewritten to midnight too, within its data short
    // of the last 8 bytes.
    if (w.wav().rifflist.contains("iXML")) {
        const WaveChunk x = w.wav().rifflist.value("iXML");
        changed << qMakePair(int(x.position) + 8, int(x.size) - 8);
        const QByteArray data = after.mid(int(x.position) + 8, int(x.size));
        // This iXML is padded with NUL bytes, so only the document up to the end of "</BWFXML>" (9
        // bytes) is parsed.
        QVERIFY(wellFormed(data.left(data.indexOf("</BWFXML>") + 9)));
        // Midnight in the low words of both fields.
        QCOMPARE(data.count("_LO>0<") + data.count("_LOW>0<"), 2);
    }
    QVERIFY(allWithin(differingBytes(before, after), changed));
    QCOMPARE(shownStart(w.info), QString("00:00:00:00"));
    QCOMPARE(w.wav().sam, int64_t(0));
    // The record now holds the appended chunk at the old end of the file, with its data size of
    // 602.
    QCOMPARE(w.wav().rifflist.value("bext").position, int64_t(oldLength));
    QCOMPARE(w.wav().rifflist.value("bext").size, uint64_t(602));
    if (test::haveProgram("ffprobe"))
        QCOMPARE(ffprobeTimeReference(file), QString("0"));

    // Now a write in place: only the new chunk's time reference changes.
    w.request.startSample = 172800001;
    // This time the chunk exists, so the file's size stays the same and only its time reference
    // and the iXML data change.
    setsam(w);
    const QByteArray again = test::readAll(file);
    QCOMPARE(again.size(), after.size());
    QVector<QPair<int, int>> second{{oldLength + 346, 8}};
    if (w.wav().rifflist.contains("iXML"))
        second << qMakePair(int(w.wav().rifflist.value("iXML").position) + 8, int(w.wav().rifflist.value("iXML").size) - 8);
    QVERIFY(allWithin(differingBytes(after, again), second));
    QCOMPARE(test::le64(again, oldLength + 346), uint64_t(172800001));

    // And it reads back as what was written.
    Waveparser reread(m_ui, file);
    QCOMPARE(reread.wav().sam, int64_t(172800001));
    // 172800001 samples are 3600 s and one sample, less than a frame, so the start shows
    // 01:00:00:00.
    QCOMPARE(shownStart(reread.info), QString("01:00:00:00"));
    // Reading the changed file writes nothing.
    QCOMPARE(test::readAll(file), again);
}

// The rows drive rewriteIxml directly on a chunk's data. In place, the last 8 bytes of the data
// stay as they were. A change in the document's length is taken from or given to the padding after
// it, so the data keeps its size.
void TestWaveWriter::ixmlRewrite_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint64>("t");
    QTest::addColumn<QByteArray>("expected"); // the chunk's data after the write
    QTest::addColumn<bool>("relocated");      // `expected` is the start of a new chunk's data instead
    QTest::addColumn<QStringList>("notes");

    // Eight blanks at the end of a row's data: the bytes the in-place rewrite must leave alone.
    const QByteArray tail(8, ' ');
    const QString lo = "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO";
    const QString low = "BWF_TIME_REFERENCE_LOW";
    // Going from 172800000 to 7 is 8 characters shorter; the document moves up, and 8 blanks fill
    // in after </X>, ahead of the untouched tail.
    QTest::newRow("shorter text: blanks after the root")
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>172800000</BWF_TIME_REFERENCE_LOW></X>" + tail << quint64(7)
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>7</BWF_TIME_REFERENCE_LOW></X>        " + tail << false << QStringList{};
    // Going from 1 to 172800001 adds 8 characters, and the byte-order mark adds 3; together they
    // take 11 of the 30 NUL bytes, leaving 19.
    QTest::newRow("longer text into the padding, byte-order mark added")
        << QByteArray("<X><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>1</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></X>") + QByteArray(30, '\0')
        << quint64(172800001)
        << kBom + "<X><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>172800001</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></X>" + QByteArray(19, '\0')
        << false << QStringList{};
    // Every matching element is updated, and the high word of 6 is 0. The mark's 3 bytes come out
    // of the 16 blanks, leaving 13.
    QTest::newRow("every element holding a value, high words too")
        << QByteArray("<X><A><BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW><BWF_TIME_REFERENCE_HIGH>5</BWF_TIME_REFERENCE_HIGH></A>"
                      "<B><BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW></B></X>")
               + QByteArray(16, ' ')
        << quint64(6)
        << kBom + "<X><A><BWF_TIME_REFERENCE_LOW>6</BWF_TIME_REFERENCE_LOW><BWF_TIME_REFERENCE_HIGH>0</BWF_TIME_REFERENCE_HIGH></A>"
                  "<B><BWF_TIME_REFERENCE_LOW>6</BWF_TIME_REFERENCE_LOW></B></X>" + QByteArray(13, ' ')
        << false << QStringList{};
    // 23:00:00:00 at 96 kHz is 7948800001: 1 × 2^32 + 3653832705.
    QTest::newRow("past 2^32: each pair gets both words")
        << QByteArray("<X><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
                      "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>1</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>"
                      "<BWF_TIME_REFERENCE_LOW>1</BWF_TIME_REFERENCE_LOW><BWF_TIME_REFERENCE_HIGH>0</BWF_TIME_REFERENCE_HIGH></X>")
               + QByteArray(40, ' ')
        << quint64(7948800001ULL)
        << kBom + "<X><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>1</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
                  "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>3653832705</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>"
                  "<BWF_TIME_REFERENCE_LOW>3653832705</BWF_TIME_REFERENCE_LOW><BWF_TIME_REFERENCE_HIGH>1</BWF_TIME_REFERENCE_HIGH></X>"
                  + QByteArray(19, ' ')
        << false << QStringList{};
    // 2^32 + 5 needs a high word of 1. A 52-byte BWF_TIME_REFERENCE_HIGH element goes in beside
    // the low one; with the mark, 55 of the 100 blanks are used, leaving 45.
    QTest::newRow("a missing high word is added where it is needed")
        << QByteArray("<X><BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW></X>") + QByteArray(100, ' ') << quint64((1ULL << 32) + 5)
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW><BWF_TIME_REFERENCE_HIGH>1</BWF_TIME_REFERENCE_HIGH></X>"
                  + QByteArray(45, ' ')
        << false << QStringList{};
    // An empty element gets its value; one digit plus the mark take 4 of the 20 blanks.
    QTest::newRow("empty element beside the next tag")
        << QByteArray("<X><BWF_TIME_REFERENCE_LOW></BWF_TIME_REFERENCE_LOW><Y>z</Y></X>") + QByteArray(20, ' ') << quint64(9)
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>9</BWF_TIME_REFERENCE_LOW><Y>z</Y></X>" + QByteArray(16, ' ') << false << QStringList{};
    // Without any time field the document is still written, now with the mark, so there are 3
    // fewer blanks.
    QTest::newRow("no field: written back with a byte-order mark")
        << QByteArray("<X><TAPE>R7</TAPE></X>") + QByteArray(12, ' ') << quint64(9)
        << kBom + "<X><TAPE>R7</TAPE></X>" + QByteArray(9, ' ') << false << QStringList{};
    // An element with an attribute is not taken as a text value. It stays 5 and a note names it,
    // while the other field is updated. The mark is already there and 5 → 6 keeps the length, so
    // the blanks stay.
    QTest::newRow("a value that is not text")
        << kBom + "<X><BWF_TIME_REFERENCE_LOW a=\"1\">5</BWF_TIME_REFERENCE_LOW>"
                  "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>5</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></X>" + tail
        << quint64(6)
        << kBom + "<X><BWF_TIME_REFERENCE_LOW a=\"1\">5</BWF_TIME_REFERENCE_LOW>"
                  "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>6</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></X>" + tail
        << false << QStringList{low + " Not in iXML"};
    // The control character is kept in the output and the field is updated; 3 of the 12 blanks go
    // to the mark.
    QTest::newRow("control characters: parsed once they are filtered out")
        << QByteArray("<X>\x01<BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW></X>") + QByteArray(12, ' ') << quint64(6)
        << kBom + QByteArray("<X>\x01<BWF_TIME_REFERENCE_LOW>6</BWF_TIME_REFERENCE_LOW></X>") + QByteArray(9, ' ')
        << false << QStringList{};
    // Lenient readers still find the element of a broken document.
    QTest::newRow("not XML at all: rewritten where it stands")
        << QByteArray("<X><BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW>") + QByteArray(12, ' ') << quint64(6)
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>6</BWF_TIME_REFERENCE_LOW>" + QByteArray(9, ' ')
        << false << QStringList{lo + " Not in iXML"};
    // Going from 5 to 123 needs 2 more bytes, but 8 of the 9 blanks are the untouched tail,
    // leaving only 1. The document goes to a new chunk.
    QTest::newRow("no room: a new chunk")
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>5</BWF_TIME_REFERENCE_LOW></X>" + QByteArray(9, ' ') << quint64(123)
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>123</BWF_TIME_REFERENCE_LOW></X>" << true << QStringList{};
    // The document fills the data and its text runs into the last 8 bytes, so even a shorter value
    // cannot be written in place.
    QTest::newRow("text reaching into the last 8 bytes: a new chunk")
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>1234567890123</BWF_TIME_REFERENCE_LOW></X>" << quint64(6)
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>6</BWF_TIME_REFERENCE_LOW></X>" << true << QStringList{};
    // The value already holds 6, so nothing is written: the bytes are empty and there is no new
    // chunk.
    QTest::newRow("packed but unchanged: nothing to write")
        << kBom + "<X><BWF_TIME_REFERENCE_LOW>6</BWF_TIME_REFERENCE_LOW></X>" << quint64(6) << QByteArray() << false
        << QStringList{};
}

// Applies the rewrite to a copy of the data. In place, the returned bytes replace the start of the
// data; otherwise relocated holds a new chunk's whole data.
void TestWaveWriter::ixmlRewrite()
{
    QFETCH(QByteArray, data);
    QFETCH(quint64, t);
    QFETCH(QByteArray, expected);
    QFETCH(bool, relocated);
    QFETCH(QStringList, notes);
    const IxmlRewrite r = rewriteIxml(data, t, "f.wav");
    QCOMPARE(r.notes, notes);
    if (relocated) {
        // The whole new document with room to spare for the next change, on an even size.
        QVERIFY(r.bytes.isEmpty());
        QVERIFY(r.relocated.startsWith(expected));
        // At least the document, plus 8 bytes, plus kIxmlSpare bytes of room, so the next change
        // fits in place.
        QVERIFY(r.relocated.size() >= expected.size() + 8 + kIxmlSpare);
        QCOMPARE(r.relocated.size() % 2, 0);
        QCOMPARE(r.relocated.mid(expected.size()), QByteArray(r.relocated.size() - expected.size(), ' '));
        QVERIFY(wellFormed(r.relocated));
        return;
    }
    QVERIFY(r.relocated.isEmpty());
    QByteArray result = data;
    // The in-place bytes never reach the last 8 bytes of the data.
    QVERIFY(r.bytes.size() <= data.size() - 8);
    result.replace(0, r.bytes.size(), r.bytes);
    // An empty expected value means the data is left as it was.
    QCOMPARE(result, expected.isEmpty() ? data : expected);
    QCOMPARE(result.right(8), data.right(8));
}

// The example of a recorder that packs its iXML: 96 kHz, changed to
// 23:00:00:00 at 25 fps. Every reader must then agree on the new start.
void TestWaveWriter::packedIxmlMovesToANewChunk()
{
    const QByteArray ixml = test::wavIxml(1, 0); // no spare byte
    // A repeating non-zero pattern rather than silence, so any shifted or changed audio byte would
    // change the decoded samples checked below.
    const QByteArray audio = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213").repeated(300).left(5760);
    const QByteArray bytes = test::buildWav({{"fmt ", test::wavFmt(2, 96000, 24)}, {"bext", test::wavBext("sSPEED=025.000-ND", 1)},
                                             {"iXML", ixml}, {"data", audio}});
    const QString file = path("packed96k.wav");
    test::writeAll(file, bytes);

    Waveparser w(m_ui, file);
    const WaveChunk oldIxml = w.wav().rifflist.value("iXML");
    // The start is given as text and read at the 25 fps named in bext's sSPEED line. 23 h = 82800
    // s × 96000 = 7948800000 samples, which is 2^32 + 3653832704.
    w.request.startText = "23:00:00:00";
    changeWaveTc(w);
    const QByteArray after = test::readAll(file);

    // bext in place; the old iXML chunk, same size, is now JUNK; the new one
    // ends the file on an even offset and the RIFF size takes it in.
    const int tr = int(w.wav().rifflist.value("bext").position) + 346;
    QCOMPARE(test::le64(after, tr), uint64_t(7948800000ULL));
    QCOMPARE(after.mid(int(oldIxml.position), 4), QByteArray("JUNK"));
    QCOMPARE(test::le32(after, int(oldIxml.position) + 4), uint32_t(ixml.size()));
    QCOMPARE(after.mid(int(oldIxml.position) + 8, ixml.size()), ixml);
    // From the data chunk to the old end of the file, the bytes are as they were.
    QCOMPARE(after.left(bytes.size()).mid(after.indexOf("data")), bytes.mid(bytes.indexOf("data")));
    // The new chunk starts at the first even offset at or after the old end; for example, an end
    // at 1001 gives 1002.
    const int at = int(bytes.size() + 1) / 2 * 2;
    QCOMPARE(after.mid(at, 4), QByteArray("iXML"));
    const QByteArray data = after.mid(at + 8, int(test::le32(after, at + 4)));
    // The new chunk is the last in the file.
    QCOMPARE(at + 8 + data.size(), after.size());
    QCOMPARE(test::le32(after, 4), uint32_t(after.size() - 8));
    QVERIFY(wellFormed(data));
    QCOMPARE(data.count("<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>3653832704<"), 1);
    QCOMPARE(data.count("<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>1<"), 1);
    QCOMPARE(data.count("<BWF_TIME_REFERENCE_LOW>3653832704<"), 1);
    QCOMPARE(data.count("<BWF_TIME_REFERENCE_HIGH>1<"), 1);

    // Read back: by us, and by readers that share no code with ours.
    Waveparser reread(m_ui, file);
    QCOMPARE(reread.wav().sam, int64_t(7948800000LL));
    QCOMPARE(shownStart(reread.info), QString("23:00:00:00"));
    // The record now points at the new iXML chunk, not at the JUNK one.
    QCOMPARE(reread.wav().rifflist.value("iXML").position, int64_t(at));
    if (test::haveProgram("exiftool")) {
        const QJsonObject e = exiftool(file);
        QCOMPARE(e.value("TimeReference").toVariant().toULongLong(), 7948800000ULL);
        QCOMPARE(e.value("BwfxmlSpeedTimestampSamplesSinceMidnightLo").toVariant().toULongLong(), 3653832704ULL);
        QCOMPARE(e.value("BwfxmlSpeedTimestampSamplesSinceMidnightHi").toVariant().toInt(), 1);
        QCOMPARE(e.value("BwfxmlBextBwfTimeReferenceLow").toVariant().toULongLong(), 3653832704ULL);
        QCOMPARE(e.value("BwfxmlBextBwfTimeReferenceHigh").toVariant().toInt(), 1);
    }
    if (test::haveProgram("ffprobe")) {
        QCOMPARE(ffprobeTimeReference(file), QString("7948800000"));
        // The audio is what it was: same duration, same decoded samples.
        const auto md5 = [](const QString &f) {
            return test::runTool("ffmpeg", {"-v", "error", "-i", f, "-f", "md5", "-"}).out;
        };
        // A copy of the file as it was before the change, read by the same tools for comparison.
        const QString copy = path("packed96k-before.wav");
        test::writeAll(copy, bytes);
        QCOMPARE(md5(file), md5(copy));
    }
    if (test::haveProgram("mediainfo")) {
        const test::ToolResult m = test::runTool("mediainfo", {"--Output=General;%Duration%", file});
        const test::ToolResult o = test::runTool("mediainfo", {"--Output=General;%Duration%", path("packed96k-before.wav")});
        QCOMPARE(m.out, o.out);
        const test::ToolResult tc = test::runTool("mediainfo", {"--Output=Audio;%Delay%", file});
        // Delay in milliseconds: 23 h.
        QCOMPARE(QString::fromUtf8(tc.out).trimmed().section('.', 0, 0), QString("82800000"));
    }

    // The new chunk has room: the next change is a write in place.
    reread.request.startSample = 172800001;
    // The relocated chunk was made with kIxmlSpare bytes of room, so this change leaves the file's
    // length as it is.
    setsam(reread);
    QCOMPARE(test::readAll(file).size(), after.size());
}

// mark chooses RIFF or RF64 for the odd-length file.
void TestWaveWriter::oddLengthGetsItsPadByte_data()
{
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("RIFF") << QByteArray("RIFF");
    QTest::newRow("RF64") << QByteArray("RF64");
}

// 8-bit mono of odd length, the last chunk without its pad byte: the bext
// chunk goes on the next even offset, after a pad byte the size counts.
void TestWaveWriter::oddLengthGetsItsPadByte()
{
    QFETCH(QByteArray, mark);
    const bool rf64 = mark == "RF64";
    QVector<WavChunk> chunks;
    if (rf64)
        chunks << WavChunk("ds64", test::wavDs64(0, 1001));
    // 1001 bytes of 8-bit mono data with no pad byte, so the file ends on an odd offset. In RF64
    // the data size field holds 0xFFFFFFFF and ds64 holds 1001.
    chunks << WavChunk("fmt ", test::wavFmt(1, 48000, 8)) << WavChunk("data", QByteArray(1001, '\x80'), false, rf64 ? 0xFFFFFFFFu : 1001u);
    QByteArray bytes = test::buildWav(chunks, mark);
    // The RF64 file gets 0xFFFFFFFF as its 32-bit size, and its true size (length less 8) in
    // ds64's first 64-bit field. That field starts at offset 20: the 12-byte RF64 header plus
    // ds64's 8-byte chunk header.
    if (rf64) {
        bytes.replace(4, 4, QByteArray(4, '\xff'));
        bytes.replace(20, 8, QByteArray::fromHex("0000000000000000"));
        const uint64_t riff = uint64_t(bytes.size() - 8);
        for (int i = 0; i < 8; ++i)
            bytes[20 + i] = char((riff >> (8 * i)) & 0xff);
    }
    QCOMPARE(bytes.size() % 2, 1);
    const QString file = path("odd.wav");
    test::writeAll(file, bytes);

    Waveparser w(m_ui, file);
    w.request.startSample = 172800001;
    setsam(w);
    const QByteArray after = test::readAll(file);
    // One pad byte plus the 610-byte bext chunk.
    QCOMPARE(after.size(), bytes.size() + 1 + 610);
    // Before the old end only the size field changed.
    for (int off : differingBytes(bytes, after.left(bytes.size())))
        QVERIFY2(rf64 ? (off >= 20 && off < 28) : (off >= 4 && off < 8), qPrintable(QString::number(off)));
    // The pad byte is zero.
    QCOMPARE(after.at(bytes.size()), '\0');
    QCOMPARE(after.mid(bytes.size() + 1, 4), QByteArray("bext"));
    QCOMPARE(w.wav().rifflist.value("bext").position, int64_t(bytes.size() + 1));
    if (rf64)
        QCOMPARE(test::le64(after, 20), uint64_t(after.size() - 8));
    else
        QCOMPARE(test::le32(after, 4), uint32_t(after.size() - 8));
    // Audio untouched.
    QCOMPARE(after.mid(bytes.indexOf("data") + 8, 1001), QByteArray(1001, '\x80'));
    if (test::haveProgram("ffprobe"))
        QCOMPARE(ffprobeTimeReference(file), QString("172800001"));
    if (test::haveProgram("exiftool"))
        QCOMPARE(exiftool(file).value("TimeReference").toVariant().toLongLong(), 172800001LL);
    Waveparser reread(m_ui, file);
    QCOMPARE(reread.wav().sam, int64_t(172800001));
}

// sam is the time reference reading gives: the bext value where there is one, else 0.
void TestWaveWriter::recordingCutShortIsReadNotChanged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("sam"); // what reading reports
    const QByteArray fmt = test::wavFmt(1, 48000, 16);
    // data claims 48000 bytes, but only 100 follow.
    QTest::newRow("data claims more than the file holds, bext before it")
        << test::buildWav({{"fmt ", fmt}, {"bext", test::wavBext("", 172800000)}, {"data", QByteArray(100, '\1'), true, 48000}})
        << qint64(172800000);
    // A size of 0 with 100 bytes behind it also counts as cut short.
    QTest::newRow("data of size 0, bext before it")
        << test::buildWav({{"fmt ", fmt}, {"bext", test::wavBext("", 5)}, {"data", QByteArray(100, '\1'), true, 0}}) << qint64(5);
    QTest::newRow("data claims more, no bext")
        << test::buildWav({{"fmt ", fmt}, {"data", QByteArray(100, '\1'), true, 1000}}) << qint64(0);
    // ds64 claims 1 MiB of data, but the file holds 100 bytes.
    QTest::newRow("RF64 data past the end")
        << test::buildWav({{"ds64", test::wavDs64(0, 1 << 20)}, {"fmt ", fmt}, {"data", QByteArray(100, '\1'), true, 0xFFFFFFFFu}}, "RF64")
        << qint64(0);
}

// A recording cut short: a chunk behind its data would be played as audio by
// other readers, so it is refused for change; its start still reads.
void TestWaveWriter::recordingCutShortIsReadNotChanged()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, sam);
    const QString p = path("cut.wav");
    test::writeAll(p, file);
    Waveparser w(m_ui, p);
    QCOMPARE(w.wav().sam, int64_t(sam));
    // Reading accepts the file but marks the data incomplete; the refusal comes only at the write.
    QVERIFY(w.wav().dataIncomplete);
    w.request.startSample = 345600001;
    try {
        setsam(w);
        QFAIL("the change went through");
    } catch (const Error &e) {
        QCOMPARE(e.file(), p);
        QCOMPARE(e.reason(), QString("data chunk runs past the end of the file: the recording may be incomplete"));
    }
    QCOMPARE(test::readAll(p), file);
    QVERIFY(!QFileInfo::exists(journalPathFor(p)));
}

// readOnly makes the file readable by its owner only. atConstruction says whether the refusal must
// come from reading the file rather than from setsam; it is false in every row here.
void TestWaveWriter::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("atConstruction"); // else at setsam
    QTest::addColumn<QString>("reason");

    const QByteArray withBext = test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", 5)}, {"data", "abcd"}});
    // With or without bext, the read-only rows cover both a write in place and an append.
    const QByteArray noBext = test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", "abcd"}});
    // The permission bits bind root too.
    QTest::newRow("read-only with bext") << withBext << true << false << "the file is read-only";
    QTest::newRow("read-only without bext") << noBext << true << false << "the file is read-only";
    QTest::newRow("iXML not UTF-8, with bext")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", 5)}, {"data", "abcd"},
                           {"iXML", "<X>\xff\xfe</X>" + QByteArray(20, ' ')}})
        << false << false << "not UTF-8";
    QTest::newRow("iXML not UTF-8, without bext")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", "abcd"}, {"iXML", "<X>\xc0\xaf</X>" + QByteArray(20, ' ')}})
        << false << false << "not UTF-8";
    // iXML claims 400 bytes but holds 4.
    QTest::newRow("iXML cut short")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", "abcd"}, {"iXML", "<X/>", true, 400}})
        << false << false << "iXML";
    // A 5-byte bext has no room for a time reference at offset 338.
    QTest::newRow("bext too short for a time reference")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", "short"}, {"data", QByteArray(800, '\0')}})
        << false << false << "too few";
    // An RF64 file with no ds64 and no bext: the append would have to change a ds64 size that is
    // not there.
    QTest::newRow("RF64 without ds64 and bext")
        << test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", "abcd"}}, "RF64") << false << false << "ds64";
}

// The refusal must leave the file as written and leave no journal, whichever step refused it.
void TestWaveWriter::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, readOnly);
    QFETCH(bool, atConstruction);
    QFETCH(QString, reason);
    const QString p = path("refused.wav");
    QFile::remove(p);
    test::writeAll(p, file);
    if (readOnly)
        QVERIFY(QFile::setPermissions(p, QFile::ReadOwner));
    try {
        Waveparser w(m_ui, p);
        // Reached only when reading succeeded; this fails the row if it expected the refusal at
        // that point.
        QVERIFY(!atConstruction);
        w.request.startSample = 99;
        setsam(w);
        QFAIL("the write went through");
    } catch (const Error &e) {
        QCOMPARE(e.file(), p);
        QVERIFY2(e.reason().contains(reason), qPrintable(e.message()));
    }
    // Write permission is given back to the owner whether or not the refusal happened, before the
    // contents are compared.
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(test::readAll(p), file);
    QVERIFY(!QFileInfo::exists(journalPathFor(p)));
}

void TestWaveWriter::plainRiffPast4GiBRefused()
{
    // A sparse plain RIFF just under 4 GiB: a bext chunk would take it past
    // what the 32-bit size field can say.
    const QByteArray head = test::buildWav({{"fmt ", test::wavFmt(2, 48000, 16)}, {"data", {}, true, 0xFFFFFF00u}}, "RIFF", 0xFFFFFF00u + 36);
    const QString p = path("huge.wav");
    test::writeAll(p, head);
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Grown to the full data size as a hole; only the 44-byte head is written.
        QVERIFY(f.resize(head.size() + qint64(0xFFFFFF00u)));
    }
    const qint64 size = QFileInfo(p).size();
    try {
        Waveparser w(m_ui, p);
        setsam(w);
        QFAIL("the bext chunk was appended");
    } catch (const Error &e) {
        QCOMPARE(e.file(), p);
        QVERIFY2(e.reason().contains("4 GiB"), qPrintable(e.message()));
    }
    // The file keeps its length: nothing was appended.
    QCOMPARE(QFileInfo(p).size(), size);
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The head, where the sizes are stored, is unchanged.
    QCOMPARE(f.read(head.size()), head);
    f.close();
    QVERIFY(!QFileInfo::exists(journalPathFor(p)));
    // The nearly 4 GiB file is removed at once.
    QFile::remove(p);
}

void TestWaveWriter::interruptedWriteIsRestored()
{
    // iXML and no bext, so the write has both a chunk to append and an iXML chunk to rewrite.
    const QByteArray original = test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"data", QByteArray(100, '\0')},
                                                {"iXML", test::wavIxml(5) + QByteArray(40, ' ')}});
    const QString p = path("crash.wav");
    test::writeAll(p, original);
    // A type of its own, not derived from Error, standing for the process stopping partway; only
    // this test's catch takes it.
    struct Crash {};
    // Called with each step's name as the transaction runs; throwing at "write 1" stops the write
    // partway and leaves the file changed.
    FileTransaction::stepHook = [](const QString &step) {
        if (step == "write 1")
            throw Crash{};
    };
    bool crashed = false;
    try {
        Waveparser w(m_ui, p);
        setsam(w);
    } catch (const Crash &) {
        crashed = true;
    }
    // Cleared so later writes run to the end.
    FileTransaction::stepHook = nullptr;
    QVERIFY(crashed);
    // The interrupted write did change the file.
    QVERIFY(test::readAll(p) != original);

    m_ui.warnings.clear();
    Waveparser w(m_ui, p); // restores first, then reads
    // The restore is reported by exactly one warning.
    QCOMPARE(m_ui.warnings.size(), 1);
    QVERIFY(m_ui.warnings.first().contains("restored"));
    QCOMPARE(test::readAll(p), original);
    // With the file restored, the same write runs in full: a 610-byte bext is appended and the
    // RIFF size takes it in.
    setsam(w);
    const QByteArray after = test::readAll(p);
    QCOMPARE(after.size(), original.size() + 610);
    QCOMPARE(test::le32(after, 4), uint32_t(after.size() - 8));
}

void TestWaveWriter::failedWriteLeavesFileAsItWas()
{
    // A write that fails while the program runs (a full disk, a pulled card)
    // is rolled back at once and reported, never taken for success.
    const QByteArray original = test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)}, {"bext", test::wavBext("", 5)},
                                                {"data", QByteArray(100, '\0')}, {"iXML", test::wavIxml(5) + QByteArray(40, ' ')}});
    const QString p = path("failing.wav");
    test::writeAll(p, original);
    Waveparser w(m_ui, p);
    w.request.startSample = 172800001;
    // Throws an IoError for the file's path at the second write step, as a real failure there
    // would.
    FileTransaction::stepHook = [p](const QString &step) {
        if (step == "write 2")
            throw IoError(p, QStringLiteral("no space left on device"));
    };
    // The error reaches the caller of setsam rather than being swallowed.
    QVERIFY_EXCEPTION_THROWN(setsam(w), IoError);
    FileTransaction::stepHook = nullptr;
    QCOMPARE(test::readAll(p), original);
    // After the rollback, no journal is left.
    QVERIFY(!QFileInfo::exists(journalPathFor(p)));
}

// Defines main, which runs every private slot in declaration order, including the two defined
// below it.
QTEST_GUILESS_MAIN(TestWaveWriter)
// The driver plans from what the file states alone, with no record: nothing
// is written until the plan is committed, and then exactly the time reference.
void TestWaveWriter::driverPlansWithoutRecord_data()
{
    QTest::addColumn<QString>("label");     // the request's start label ("" none)
    QTest::addColumn<qint64>("sample");     // the request's generated position (-1 none)
    QTest::addColumn<bool>("keep");         // the request keeps the start
    QTest::addColumn<qint64>("expected");   // the time reference after; -1: nothing planned
    // 02:00:00:00 at the clip's 25 fps is 7200 s × 48000 = 345600000.
    QTest::newRow("label at the clip's rate") << "02:00:00:00" << qint64(-1) << false << qint64(345600000);
    // A given position wins over the label.
    QTest::newRow("generated position") << "02:00:00:00" << qint64(123) << false << qint64(123);
    // Keeping the start plans nothing, so the file keeps 172800000.
    QTest::newRow("start kept") << "01:00:00:00" << qint64(-1) << true << qint64(-1);
}

void TestWaveWriter::driverPlansWithoutRecord()
{
    QFETCH(QString, label);
    QFETCH(qint64, sample);
    QFETCH(bool, keep);
    QFETCH(qint64, expected);
    const QByteArray bytes = test::buildWav({{"fmt ", test::wavFmt(2, 48000, 24)}, {"bext", test::wavBext("sSPEED=025.000-ND", 172800000)},
                                             {"data", QByteArray(600, '\0')}});
    const QString file = path("plan.wav");
    test::writeAll(file, bytes);
    ClipInfo info;
    {
        // The parser lives only in this block; planning below works from the copied ClipInfo
        // alone.
        Waveparser w(m_ui, file);
        info = w.info;
    }
    // The copy carries the WAV record, which is used below for the bext position.
    QVERIFY(info.wav);
    ChangeRequest request;
    // The label is read at the rate the file stated (25, from its sSPEED line), or with no rate
    // when none was found.
    request.setStartLabel(info.rate.value_or(QString()), label);
    if (sample >= 0)
        request.startSample = sample;
    request.keepStart = keep;

    PlannedClipChange planned = wavDriver().plan(file, info, request, ChangeChoices{}, m_ui);
    // Planning does not touch the file.
    QCOMPARE(test::readAll(file), bytes);
    // changes is set in every row, including the kept start; file is set only when there is
    // something to write.
    QVERIFY(planned.changes);
    QCOMPARE(planned.file.has_value(), expected >= 0);
    // Only commit writes.
    planned.commit(m_ui);
    const QByteArray after = test::readAll(file);
    const int tr = int(info.wav->rifflist.value("bext").position) + 346;
    // An expected value of -1 means the old 172800000 stays.
    QCOMPARE(qint64(test::le64(after, tr)), expected >= 0 ? expected : qint64(172800000));
    if (expected < 0)
        QCOMPARE(after, bytes);
    else
        QVERIFY(planned.rifflist && planned.rifflist->contains("bext"));
}

#include "test_wavewriter.moc"
