// The clip record of non-WAV files: fields right after construction, names,
// size rule, source folder, recovery of an interrupted change, dispatch.
#include "batch/rowcells.h"
#include "atoms.h"
#include "imagefixtures.h"
#include "io/safewrite.h"
#include "clips/mediaparser.h"
#include "clips/sidecar.h"
#include "clips/recordfactory.h"
#include "mxfbuilder.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace k64;
using namespace k64::test;

// Each slot builds a Mediaparser on a file in a fresh temporary folder, with a ScriptedUi whose
// infos list collects what the record tells the user.
class TestMediaparser : public QObject {
    Q_OBJECT
private slots:
    void freshRecord_data();
    void freshRecord();
    void imageSequenceCountsWholeFolder();
    void sourcefolder_data();
    void sourcefolder();
    void interruptedChangeIsRestoredFirst();
    void factoryMakesMediaparser();
    void hasTimecode_data();
    void hasTimecode();
};

// The rows cover case folding of the extension (".MOV" gives ".mov"), a basename that keeps every
// dot but the last ("Clip.Take2.braw" gives "Clip.Take2"), and which kinds allow a speed change:
// the four QuickTime-style rows do, AVI and MXF do not.
void TestMediaparser::freshRecord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("basename");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("quicktime");
    QTest::newRow("mov") << "A001C003.mov" << ".mov" << "A001C003" << true << true;
    QTest::newRow("capital MOV") << "A001C003.MOV" << ".mov" << "A001C003" << true << true;
    QTest::newRow("braw") << "Clip.Take2.braw" << ".braw" << "Clip.Take2" << true << true;
    QTest::newRow("mp4") << "x.mp4" << ".mp4" << "x" << true << true;
    QTest::newRow("avi (attributes only)") << "tape.AVI" << ".avi" << "tape" << false << false;
    QTest::newRow("mxf") << "A001.mxf" << ".mxf" << "A001" << false << false;
}

void TestMediaparser::freshRecord()
{
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QFETCH(QString, basename);
    QFETCH(bool, speed);
    QFETCH(bool, quicktime);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // QuickTime-style rows get a real movie and the MXF row a built MXF file, while AVI gets 100
    // filler bytes, so the AVI record is judged by file attributes alone.
    writeAll(path, quicktime ? plainMovie(videoSoundTimecode()).bytes
                   : ext == ".mxf" ? buildMxf(MxfLayout{}).bytes : QByteArray(100, 'x'));
    ScriptedUi ui;
    Mediaparser clip(ui, path);
    QCOMPARE(clip.kind(), ClipRecord::Kind::Media);
    QCOMPARE(clip.fullpath, path);
    QCOMPARE(clip.newpath, path);
    QCOMPARE(clip.ext, ext);
    QCOMPARE(clip.basename, basename);
    QCOMPARE(clip.request.newname, basename);
    // The attribute file path is the basename without its extension, in the clip's own folder.
    QCOMPARE(clip.attfile, dir.filePath(basename));
    QCOMPARE(clip.speedchangeallowed, speed);
    // Nothing is known from the probe yet.
    QVERIFY(!clip.info.hasStart());
    QCOMPARE(shownStart(clip.info), QStringLiteral("NA"));
    QVERIFY(!clip.info.length);
    QVERIFY(!clip.info.reel);
    QCOMPARE(shownReel(clip.info), QStringLiteral("NA"));
    QVERIFY(!clip.info.rate);
    QCOMPARE(shownRate(clip), QString());
    QVERIFY(!clip.processed);
    QVERIFY(!clip.isbusy);
    // Using value_or lets each check pass whether the probe left an optional empty or filled it
    // with defaults; a sentinel such as "x" or "Not found" fails only if a real value was read.
    const MovieFacts movie = clip.info.movie.value_or(MovieFacts{});
    const MxfFacts mxf = clip.info.mxf.value_or(MxfFacts{});
    QCOMPARE(movie.colrlist.value_or(QStringList{"x", "x", "x"}), (QStringList{"x", "x", "x"}));
    QCOMPARE(movie.gama.value_or(QStringLiteral("x")), QStringLiteral("x"));
    QCOMPARE(mxf.packagename.value_or(QStringLiteral("Not found")), QStringLiteral("Not found"));
    QCOMPARE(mxf.reelnamepos, int64_t(-1));
    // The movie fixture yields three entries in trackdict and a non-empty atom tree, while the
    // other kinds yield neither.
    QCOMPARE(movie.trackdict.size(), quicktime ? 3 : 0);
    QCOMPARE(movie.atomdict.root.atoms.empty(), !quicktime);
    // Dates come as year-month-day and times as hours:minutes:seconds with a frame field of 00,
    // and the record's own modtime and creationtime must equal the copies in info.
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d$").match(clip.info.modDate).hasMatch());
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d:00$").match(clip.modtime.value_or(QString())).hasMatch());
    QCOMPARE(std::optional<QString>(clip.info.modTime), clip.modtime);
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d:00$").match(clip.creationtime.value_or(QString())).hasMatch());
    QCOMPARE(std::optional<QString>(clip.info.creationTime), clip.creationtime);
    // Opening a plain, undamaged file gives the user no message.
    QVERIFY(ui.infos.isEmpty());
}

// The worked sum: 1000 frames of 10 MiB are 10000 MiB, or 9.765625 GiB, and the 1 GiB WAV file
// makes 10.765625 GiB, shown to three places as 10.766.
void TestMediaparser::imageSequenceCountsWholeFolder()
{
    // 1000 frames of 10 MiB and a WAV file of 1 GiB (all sparse): every entry
    // of the folder counts, 10.766 GiB.
    QTemporaryDir dir;
    for (int i = 0; i < 1000; ++i) {
        // Names are zero-padded to seven digits, so the first frame is A001_0000000.dng, the path
        // the record is built from below.
        QFile f(dir.filePath(QStringLiteral("A001_%1.dng").arg(i, 7, 10, QLatin1Char('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first frame is read, so it starts as a TIFF file.
        if (i == 0)
            f.write(makeTiff(Endian::Little, {shortTag(0x100, 64, Endian::Little)}, {}, {}, 0));
        // Resizing pads each frame to 10 MiB after any header written above, without writing the
        // bytes.
        QVERIFY(f.resize(10 * 1024 * 1024));
    }
    QFile wav(dir.filePath("A001.wav"));
    QVERIFY(wav.open(QIODevice::WriteOnly));
    QVERIFY(wav.resize(int64_t(1) << 30));
    wav.close();
    ScriptedUi ui;
    Mediaparser clip(ui, dir.filePath("A001_0000000.dng"));
    QCOMPARE(clip.fileSize, 10.766);
    QVERIFY(clip.speedchangeallowed);
}

// Depth counts folders up from the file's own folder. On Darwin, depth 0 from /Volumes/CARD gives
// CARD, and depth 1 would climb past the volume, so it is refused. On Linux, depth 1 from DAY1
// gives CARD, and a Windows drive root gives the drive letter.
void TestMediaparser::sourcefolder_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mac depth 0") << "Darwin" << "/Volumes/CARD/A001.mov" << "0" << "CARD";
    QTest::newRow("mac depth 1 too deep") << "Darwin" << "/Volumes/CARD/A001.mov" << "1" << "ERROR, too deep!";
    QTest::newRow("windows drive root") << "Windows" << "E:/A001.mov" << "0" << "E";
    QTest::newRow("linux depth 1") << "Linux" << "/media/me/CARD/DAY1/A001.mov" << "1" << "CARD";
}

void TestMediaparser::sourcefolder()
{
    QFETCH(QString, os);
    QFETCH(QString, path);
    QFETCH(QString, depth);
    QFETCH(QString, expected);
    ScriptedUi ui(os);
    // The preference is stored as text, but sourcefolderFor is given the depth as a number
    // directly.
    ui.prefs().setStr("sourcefolderdepth", depth);
    const QStringList parts = ClipRecord::splitpath(path);
    QCOMPARE(ClipRecord::sourcefolderFor(parts, depth.toInt(), os), expected);
}

void TestMediaparser::interruptedChangeIsRestoredFirst()
{
    // A change that died half-way is undone before the file is analysed, and
    // the user is told.
    QTemporaryDir dir;
    const QString path = dir.filePath("A001.mov");
    const QByteArray original = plainMovie(videoSoundTimecode()).bytes;
    writeAll(path, original);
    {
        // The transaction writes 64 zero bytes over the start of the file. The hook throws on the
        // first step whose name begins with "write", so the commit stops part-way and leaves the
        // file different from the original.
        FileTransaction t(path);
        t.write(0, QByteArray(64, '\0'));
        FileTransaction::stepHook = [](const QString &step) {
            if (step.startsWith(QLatin1String("write")))
                throw std::runtime_error("crash");
        };
        QVERIFY_EXCEPTION_THROWN(t.commit(), std::runtime_error);
        // The hook is static, so it is cleared before any later transaction in the run meets it.
        FileTransaction::stepHook = nullptr;
    }
    QVERIFY(readAll(path) != original);
    ScriptedUi ui;
    Mediaparser clip(ui, path);
    // Constructing the record is what restores the file, before it parses: the single info names
    // the path, and three tracks show that the parse saw the original bytes.
    QCOMPARE(readAll(path), original);
    QCOMPARE(ui.infos.size(), 1);
    QVERIFY(ui.infos[0].contains(path));
    QCOMPARE(clip.info.movie->trackdict.size(), 3);
}

void TestMediaparser::factoryMakesMediaparser()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A001.mov");
    writeAll(path, plainMovie(videoSoundTimecode()).bytes);
    ScriptedUi ui;
    // A real movie gives a Mediaparser, and a path that does not exist makes the factory throw
    // Error.
    const auto rec = makeClipRecord(ui, path, false);
    QVERIFY(dynamic_cast<Mediaparser *>(rec.get()));
    QVERIFY_EXCEPTION_THROWN(makeClipRecord(ui, dir.filePath("missing.mov"), false), Error);
}

void TestMediaparser::hasTimecode_data()
{
    QTest::addColumn<QString>("tc");
    QTest::addColumn<bool>("found");
    // Both drop-frame (semicolon) and non-drop timecodes count as a start, and so does midnight,
    // so a zero start is not taken as none.
    QTest::newRow("none read") << "NA" << false;
    // "NA" in any case means none.
    QTest::newRow("none, lower case") << "na" << false;
    QTest::newRow("non drop") << "01:00:00:00" << true;
    QTest::newRow("drop") << "01:00:00;00" << true;
    QTest::newRow("midnight") << "00:00:00:00" << true;
}

void TestMediaparser::hasTimecode()
{
    QFETCH(QString, tc);
    QFETCH(bool, found);
    QTemporaryDir dir;
    const QString path = dir.filePath("A001.mov");
    writeAll(path, plainMovie(videoSoundTimecode()).bytes);
    ScriptedUi ui;
    Mediaparser clip(ui, path);
    // A stored start comes in as a text; "NA" in it names none.
    QVERIFY(applySidecar(clip, QByteArray(R"({"tc": ")") + tc.toUtf8() + QByteArray(R"("})")));
    QCOMPARE(clip.info.hasStart(), found);
}

QTEST_GUILESS_MAIN(TestMediaparser)
#include "test_mediaparser.moc"
