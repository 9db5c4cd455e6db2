// Image sequences on the command line, run as a user would: the real program
// on DNG frames made by ImageMagick and exiftool and on ARRI frames, checked
// with exiftool, the project's own reader and the bytes themselves.
#include "imagefixtures.h"
#include "formats/sequence/imagesequence.h"
#include "testsupport.h"
#include "wavfixture.h"

#include <QFileInfo>
#include <QtTest>

using namespace k64;
using namespace k64::test;

// Runs the built program through runTool on frame sequences made in fresh temporary folders, then
// checks its output, its exit code and the frames it rewrote.
class TestSequenceCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dngSequence_data();
    void dngSequence();
    void arriSequence();
    void unreadableFirstFrame();
    void dngWithoutTimeCodes();

private:
    // Handed to isolateSettings in initTestCase; as a member it stays valid for every run of the
    // program in this test case.
    QTemporaryDir m_home;
};

void TestSequenceCommandLine::initTestCase()
{
    QVERIFY(m_home.isValid());
    isolateSettings(m_home);
}

// Each row builds the same sequence in one TIFF byte order: "II" is little-endian and "MM"
// big-endian.
void TestSequenceCommandLine::dngSequence_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("II") << false;
    QTest::newRow("MM") << true;
}

void TestSequenceCommandLine::dngSequence()
{
    if (!haveProgram("convert") || !haveProgram("exiftool"))
        QSKIP("needs convert and exiftool");
    QFETCH(bool, bigEndian);
    QTemporaryDir dir;
    QStringList frames;
    // Names run frame_0001 to frame_0003, padded to four digits with '0', and frame i starts at
    // 01:00:00:0(i-1) at 25 fps with reel A001.
    for (int i = 1; i <= 3; ++i) {
        frames << dir.filePath(QString("frame_%1.dng").arg(i, 4, 10, QChar('0')));
        // makeExiftoolDng returns an empty string when the frame was made, and its error text
        // otherwise.
        QCOMPARE(makeExiftoolDng(frames.last(), bigEndian, dngTagArgs("01:00:00:0" + QString::number(i - 1), "25", "A001")), QString());
    }
    const QString wav = dir.filePath("sound.wav");
    // A WAV with a bext chunk and 96 bytes of silence lies beside the frames, so the run can also
    // set its start.
    writeAll(wav, buildWav({{"fmt ", wavFmt(1, 48000, 16)}, {"bext", wavBext("rec", 1)}, {"data", QByteArray(96, '\0')}}));

    // Reporting reads the first frame by name, whichever frame is named.
    const ToolResult report = runTool(programPath(), {frames[1]}, 60000);
    QCOMPARE(QString::fromUtf8(report.out), frames[1] + "\ttc:\t01:00:00:00\treelname:\tA001\n");
    QCOMPARE(report.exitCode, 0);

    // A run with -tc and -reel rewrites the whole sequence and prints "ok: " with the new values
    // for the frame it was given.
    const ToolResult r = runTool(programPath(), {frames[0], "-tc", "10:00:00:00", "-reel", "A002"}, 60000);
    QCOMPARE(QString::fromUtf8(r.out + r.err), "ok: " + frames[0] + "\ttc:\t10:00:00:00\treelname:\tA002\n");
    QCOMPARE(r.exitCode, 0);
    // Frame i gets the new start plus i frames: 10:00:00.00, .01 and .02.
    QCOMPARE(exiftoolValues(frames, "TimeCodes"), (QStringList{"10:00:00.00", "10:00:00.01", "10:00:00.02"}));
    QCOMPARE(exiftoolValues(frames, "ReelName"), (QStringList{"A002", "A002", "A002"}));
    // The frame rate is left as the frames had it.
    QCOMPARE(exiftoolValues(frames, "FrameRate"), (QStringList{"25", "25", "25"}));
    // The frames keep their names; the WAV file beside them starts with them.
    for (const QString &f : frames)
        QVERIFY(QFileInfo::exists(f));
    const QByteArray w = readAll(wav);
    // In the BWF bext layout the 64-bit little-endian TimeReference sits 346 bytes after the chunk
    // id: an 8-byte chunk header plus 338 bytes of text fields. 10:00:00:00 is 36000 seconds, so
    // at 48000 Hz the value is 1,728,000,000 samples.
    QCOMPARE(le64(w, w.indexOf("bext") + 346), uint64_t(36000) * 48000);
}

// Builds ARRI frames in-process, so no outside program is needed and nothing is skipped.
void TestSequenceCommandLine::arriSequence()
{
    QTemporaryDir dir;
    QStringList frames;
    QVector<QByteArray> before;
    for (int i = 1; i <= 3; ++i) {
        // Names are A002C001_0000001.ari to A002C001_0000003.ari, padded to seven digits; every
        // frame starts with the same bytes, kept in before.
        frames << dir.filePath(QString("A002C001_%1.ari").arg(i, 7, 10, QChar('0')));
        before << makeArriFrame(25000, QByteArray::fromHex("00000001"), 25, "A001");
        writeAll(frames.last(), before.last());
    }
    // Reporting the last frame still prints the start of the sequence, 01:00:00:00.
    const ToolResult report = runTool(programPath(), {frames[2]}, 60000);
    QCOMPARE(QString::fromUtf8(report.out), frames[2] + "\ttc:\t01:00:00:00\treelname:\tA001\n");

    const ToolResult r = runTool(programPath(), {frames[0], "-tc", "10:00:00:00", "-reel", "A002"}, 60000);
    QCOMPARE(QString::fromUtf8(r.out + r.err), "ok: " + frames[0] + "\ttc:\t10:00:00:00\treelname:\tA002\n");
    QCOMPARE(r.exitCode, 0);
    for (int i = 0; i < 3; ++i) {
        const QByteArray after = readAll(frames[i]);
        // Frame i holds 0i in the first of the four timecode bytes and 10 in the last. Before the
        // run, 00000001 stood for 01:00:00:00.
        QCOMPARE(after.mid(424, 4).toHex(), QByteArray("0") + QByteArray::number(i) + "000010");
        // The eight bytes from 1272 must hold the value written for reel A002.
        QCOMPARE(after.mid(1272, 8).toHex(), QByteArray("4130303200000000"));
        // Only the timecode bytes 424..427 and the reel bytes 1272..1279 may differ; every other
        // byte of each frame stays as written.
        for (int64_t off : differingOffsets(before[i], after))
            QVERIFY((off >= 424 && off < 428) || (off >= 1272 && off < 1280));
    }
    // A second report reads back the new start and reel from the rewritten frames.
    const ToolResult again = runTool(programPath(), {frames[2]}, 60000);
    QCOMPARE(QString::fromUtf8(again.out), frames[2] + "\ttc:\t10:00:00:00\treelname:\tA002\n");
}

void TestSequenceCommandLine::unreadableFirstFrame()
{
    QTemporaryDir dir;
    // The first frame of the sequence is not a TIFF at all, while the frame named on the command
    // line is a little-endian TIFF with an 8-byte TimeCodes tag.
    writeAll(dir.filePath("f_0001.dng"), "not a TIFF");
    writeAll(dir.filePath("f_0002.dng"), makeTiff(Endian::Little, {bytesTag(kTagTimeCodes, QByteArray(8, '\0'))}));
    const ToolResult r = runTool(programPath(), {dir.filePath("f_0002.dng"), "-tc", "10:00:00:00"}, 60000);
    const QString err = QString::fromUtf8(r.err);
    // The run starts from f_0001.dng even though f_0002.dng was named, so it fails with exit code
    // 1 and names the unreadable frame.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(err.startsWith("error") && err.contains("f_0001.dng"), qPrintable(err));
}

// DNG frames without a TimeCodes tag cannot take a new timecode: the run
// refuses with the reason and leaves every frame as it was, never "ok". A
// change of the reel alone keeps the frames' start and still writes the reel;
// exiftool, exiv2 and libraw read the frames before and after.
void TestSequenceCommandLine::dngWithoutTimeCodes()
{
    if (!haveProgram("convert") || !haveProgram("exiftool") || !haveProgram("exiv2") || !haveProgram("raw-identify"))
        QSKIP("needs convert, exiftool, exiv2 and raw-identify");
    QTemporaryDir dir;
    QStringList frames;
    for (int i = 1; i <= 2; ++i) {
        frames << dir.filePath(QString("frame_%1.dng").arg(i, 4, 10, QChar('0')));
        // An empty timecode argument makes frames with no TimeCodes tag.
        QCOMPARE(makeExiftoolDng(frames.last(), false, dngTagArgs("", "25", "A001")), QString());
    }
    // Checks that each frame still parses in exiv2, libraw's raw-identify and exiftool. It runs
    // once before the program touches the frames and once after.
    auto readable = [&] {
        for (const QString &f : frames) {
            const ToolResult e = runTool("exiv2", {"-pa", f});
            QVERIFY2(e.ok() || e.exitCode == 253, e.err.constData()); // 253: no tag it prints
            QVERIFY2(runTool("raw-identify", {f}).ok(), qPrintable(f));
            QVERIFY2(runTool("exiftool", {"-s", f}).ok(), qPrintable(f));
        }
    };
    readable();
    // Byte snapshots prove that the refused run changes nothing.
    QVector<QByteArray> before;
    for (const QString &f : frames)
        before << readAll(f);

    const ToolResult r = runTool(programPath(), {frames[0], "-tc", "10:00:00:00", "-reel", "A002"}, 60000);
    const QString err = QString::fromUtf8(r.err);
    QCOMPARE(r.exitCode, 1);
    // The message starts with "error, could not change: " and names the first frame and the
    // reason.
    QVERIFY2(err.startsWith("error, could not change: ") && err.contains("frame_0001.dng") && err.contains("no TimeCodes tag"), qPrintable(err));
    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(readAll(frames[i]), before[i]);

    // Without -tc the same frames are accepted, and the run reports "ok: ".
    const ToolResult reel = runTool(programPath(), {frames[0], "-reel", "A002"}, 60000);
    QVERIFY2(reel.exitCode == 0 && reel.out.startsWith("ok: "), qPrintable(QString::fromUtf8(reel.out + reel.err)));
    QCOMPARE(exiftoolValues(frames, "ReelName"), (QStringList{"A002", "A002"}));
    // Both frames still lack TimeCodes after the reel is written.
    QCOMPARE(exiftoolValues(frames, "TimeCodes"), (QStringList{"", ""}));
    readable();
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestSequenceCommandLine)
#include "test_sequencecommandline.moc"
