// MXF clips as the rest of the program meets them: the clip record's reading
// at construction, its driver's writer, and the command line run as a user
// would, on files made by ffmpeg and by the test's KLV writer.
#include "io/safewrite.h"
#include "clips/mediaparser.h"
#include "mxfbuilder.h"
#include "clips/change.h"
#include "clips/kinddriver.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace k64;
using namespace k64::test;

// Runs MXF clips through Mediaparser, the MXF driver, the change step, and the program's command
// line.
class TestMxfClip : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Path of the ffmpeg OP1a fixture at 01:00:00:00. Tests that change it work on copies.
    QString m_op1a;

    // QFile::copy does not overwrite, so any earlier copy of that name is removed first.
    QString copyOf(const QString &source, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(source, path))
            qFatal("cannot copy fixture");
        return path;
    }

    // Prints only the timecode tag's value. It is empty when the file has none.
    static QString ffprobeTimecode(const QString &path)
    {
        return QString::fromUtf8(runTool(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format_tags=timecode",
                                                                      "-of", "default=nw=1:nk=1", path}).out).trimmed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Isolates the settings in the temporary directory before any clip or driver reads
        // preferences.
        isolateSettings(m_dir);
        if (!haveProgram(QStringLiteral("ffmpeg")) || !haveProgram(QStringLiteral("ffprobe")))
            QSKIP("ffmpeg and ffprobe are needed");
        m_op1a = m_dir.filePath(QStringLiteral("op1a.mxf"));
        // No -f is given here, so ffmpeg picks the MXF muxer from the .mxf extension.
        const ToolResult r = runTool(QStringLiteral("ffmpeg"),
                                     {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-f", "lavfi",
                                      "-i", "sine=sample_rate=48000", "-t", "0.4", "-c:v", "mpeg2video", "-c:a", "pcm_s16le",
                                      "-timecode", "01:00:00:00", m_op1a});
        QVERIFY2(r.ok(), r.err.constData());
    }

    // Constructing the clip must read the header and footer positions once, with no further call.
    void constructionFindsThePositions()
    {
        MxfLayout l;
        l.footerStarts = l.starts;
        const MxfFixture f = buildMxf(l);
        // The upper-case extension checks that ext comes out lower-case as ".mxf".
        const QString path = m_dir.filePath(QStringLiteral("A001C002.MXF"));
        writeAll(path, f.bytes);
        ScriptedUi ui;
        Mediaparser clip(ui, path);
        QCOMPARE(clip.ext, QStringLiteral(".mxf"));
        QVERIFY(clip.info.mxf);
        // The header's two starts come first, then their footer copies at the footer offset.
        QCOMPARE(clip.info.mxf->mxftcpos, (QVector<int64_t>{f.starts[0], f.starts[1], f.starts[0] + f.footerpos, f.starts[1] + f.footerpos}));
        QCOMPARE(clip.info.mxf->mxfdroppos, (QVector<int64_t>{f.drops[0], f.drops[1], f.drops[0] + f.footerpos, f.drops[1] + f.footerpos}));
        // The built file has no reel or package name, so their positions are -1 and the name stays
        // empty.
        QCOMPARE(clip.info.mxf->reelnamepos, int64_t(-1));
        QCOMPARE(clip.info.mxf->packagenamepos, int64_t(-1));
        QCOMPARE(clip.info.mxf->packagename.value_or(QStringLiteral("Not found")), QStringLiteral("Not found"));
        // MXF clips do not allow a speed change.
        QVERIFY(!clip.speedchangeallowed);
    }

    // A malformed file must make construction throw an Error that names the file.
    void constructionFailsOnAMalformedFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.mxf"));
        // The first 3000 bytes of the ffmpeg file end inside its header metadata.
        writeAll(path, readAll(m_op1a).left(3000));
        ScriptedUi ui;
        try {
            Mediaparser clip(ui, path);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.file(), path);
        }
    }

    // The rate is the project rate unless that is "0"; the drop flag follows
    // the clip's own rate.
    void mxfDriverRateAndFlag_data()
    {
        // frames is what the written start must hold, and flag the Drop Frame byte that must
        // result.
        QTest::addColumn<QString>("colorsystem");
        QTest::addColumn<QString>("fps");
        QTest::addColumn<QString>("newTC");
        QTest::addColumn<quint64>("frames");
        QTest::addColumn<int>("flag");
        QTest::newRow("clip rate 25") << "0" << "25" << "01:00:00:00" << quint64(90000) << 0;
        // A project rate of 30 replaces the clip's 25: 3600 × 30 = 108000.
        QTest::newRow("project rate wins") << "30" << "25" << "01:00:00:00" << quint64(108000) << 0;
        QTest::newRow("29.97d") << "0" << "29.97d" << "01:00:00;00" << quint64(107892) << 1;
        QTest::newRow("29.97") << "0" << "29.97" << "01:00:00:00" << quint64(108000) << 0;
    }
    // Applies the MXF driver to a built file and checks every start and flag it wrote.
    void mxfDriverRateAndFlag()
    {
        QFETCH(QString, colorsystem);
        QFETCH(QString, fps);
        QFETCH(QString, newTC);
        QFETCH(quint64, frames);
        QFETCH(int, flag);
        MxfLayout l;
        // Each file is built with the opposite flag, so the driver has to change every flag byte.
        l.dropFlag = flag == 0;
        const MxfFixture f = buildMxf(l);
        const QString path = m_dir.filePath(QStringLiteral("rate.mxf"));
        writeAll(path, f.bytes);
        ScriptedUi ui;
        ui.prefs().setStr(QStringLiteral("colorsystem"), colorsystem);
        Mediaparser clip(ui, path);
        // Setting info.rate after construction makes the driver use this rate as the clip's own
        // rate.
        clip.info.rate = fps;
        clip.request.startText = newTC;
        mxfDriver().apply(clip, readChangeChoices(readJobSettings(ui.prefs())), ui);
        const QByteArray after = readAll(path);
        QCOMPARE(after.size(), f.bytes.size());
        for (qint64 p : f.starts)
            QCOMPARE(after.mid(int(p), 8), be(frames, 8));
        for (qint64 p : f.drops)
            QCOMPARE(int(after[int(p)]), flag);
    }

    // The copy made first is changed at the positions found in the original,
    // which stays as it was.
    void mxfDriverWritesTheCopyAtNewpath()
    {
        const QString original = copyOf(m_op1a, QStringLiteral("orig.mxf"));
        const QString copy = copyOf(m_op1a, QStringLiteral("copy.mxf"));
        ScriptedUi ui;
        Mediaparser clip(ui, original);
        clip.newpath = copy;
        clip.info.rate = QStringLiteral("25");
        clip.request.startText = QStringLiteral("10:00:00:00");
        mxfDriver().apply(clip, readChangeChoices(readJobSettings(ui.prefs())), ui);
        QCOMPARE(ffprobeTimecode(copy), QStringLiteral("10:00:00:00"));
        // The original must still equal the fixture byte for byte.
        QCOMPARE(readAll(original), readAll(m_op1a));
    }

    // Without components, the driver must write nothing and leave no journal.
    void mxfDriverWithoutComponentsWritesNothing()
    {
        MxfLayout l;
        l.starts.clear();
        const QByteArray bytes = buildMxf(l).bytes;
        const QString path = m_dir.filePath(QStringLiteral("none.mxf"));
        writeAll(path, bytes);
        ScriptedUi ui;
        Mediaparser clip(ui, path);
        clip.info.rate = QStringLiteral("25");
        clip.request.startText = QStringLiteral("10:00:00:00");
        mxfDriver().apply(clip, readChangeChoices(readJobSettings(ui.prefs())), ui);
        QCOMPARE(readAll(path), bytes);
        QVERIFY(!QFileInfo::exists(journalPathFor(path)));
    }

    // The change step writes the MXF clip, then renames it when renaming is on.
    void changeWritesThenRenames()
    {
        const QString path = copyOf(m_op1a, QStringLiteral("A001.mxf"));
        ScriptedUi ui;
        ui.prefs().setFlag(QStringLiteral("renameclips"), true);
        Mediaparser clip(ui, path);
        clip.info.rate = QStringLiteral("25");
        clip.request.startText = QStringLiteral("10:00:00:00");
        clip.request.newname = QStringLiteral("B002");
        QVERIFY(changeQtTc(clip, ui));
        const QString renamed = m_dir.filePath(QStringLiteral("B002.mxf"));
        QCOMPARE(QFileInfo(clip.fullpath).absoluteFilePath(), QFileInfo(renamed).absoluteFilePath());
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(ffprobeTimecode(renamed), QStringLiteral("10:00:00:00"));
    }

    // %FILE% in the expected text stands for the path of each run's copy.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("shown"); // ffprobe's timecode afterwards
        // Without arguments, the program only reports, and an MXF clip without a reel name shows
        // NA.
        QTest::newRow("report") << QStringList{} << "%FILE%\ttc:\t01:00:00:00\treelname:\tNA\n" << "01:00:00:00";
        QTest::newRow("-tc") << QStringList{"-tc", "10:00:00:00"} << "ok: %FILE%\ttc:\t10:00:00:00\n" << "10:00:00:00";
        QTest::newRow("--tc=") << QStringList{"--tc=02:00:00:00"} << "ok: %FILE%\ttc:\t02:00:00:00\n" << "02:00:00:00";
        // --essence-tc off leaves the essence's timecodes as they were, so only the two package
        // starts change.
        QTest::newRow("-tc, essence timecodes left") << QStringList{"-tc", "10:00:00:00", "--essence-tc", "off"}
                                                      << "ok: %FILE%\ttc:\t10:00:00:00\n" << "10:00:00:00";
        // The reel name of an MXF file is not changed, and the run says so.
        QTest::newRow("-reel") << QStringList{"-tc", "10:00:00:00", "-reel", "A002"}
                               << "ok: %FILE%\ttc:\t10:00:00:00\n"
                                  "%FILE%: the reel name \"A002\" was not written: the reel name of an MXF file is not changed\n"
                               << "10:00:00:00";
    }
    // Runs the program on a copy and compares its combined stdout and stderr with the expected
    // text.
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QFETCH(QString, shown);
        const QString path = copyOf(m_op1a, QStringLiteral("cl.mxf"));
        const QByteArray before = readAll(path);
        // The third argument is the run's time limit.
        const ToolResult r = runTool(programPath(), QStringList{path} + args, 120000);
        QCOMPARE(QString::fromUtf8(r.out + r.err), QString(expected).replace("%FILE%", path));
        QCOMPARE(ffprobeTimecode(path), shown);
        const QByteArray after = readAll(path);
        QCOMPARE(after.size(), before.size());
        // Only the rows that write 10:00:00:00 count changed bytes, because that start differs
        // from 90000.
        if (shown == QLatin1String("10:00:00:00")) {
            // Two Timecode Components (material and file package), each 8
            // bytes; and unless left, the essence's timecodes.
            int changed = 0;
            for (int i = 0; i < after.size(); ++i)
                changed += after[i] != before[i];
            // With essence timecodes left alone, at most the two 8-byte starts may differ.
            if (args.contains(QLatin1String("off")))
                QVERIFY(changed > 0 && changed <= 2 * 8);
            else
                QVERIFY(changed > 2 * 8);
            // 0xDBBA0 is 900000 frames. It must appear exactly at the two component starts.
            QCOMPARE(after.count(QByteArray::fromHex("00000000000DBBA0")), 2);
        }
    }

    // Sound only (ffmpeg's OP-Atom): no video stream gives a rate, so the
    // timecode component's rounded base does.
    void audioOnlyTakesTheTimecodeRate_data()
    {
        // The audio edit rate is also the rate of the timecode track ffmpeg writes.
        QTest::addColumn<QString>("rate");      // the audio edit rate ffmpeg writes, and so the timecode's
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("newTC");
        QTest::newRow("25") << "25" << "01:00:00:00" << "10:00:00:00";
        QTest::newRow("29.97 drop-frame") << "30000/1001" << "01:00:00;00" << "10:00:00;00";
    }
    // A sound-only OP-Atom file must still be reported and changed, with its rate taken from the
    // timecode component.
    void audioOnlyTakesTheTimecodeRate()
    {
        QFETCH(QString, rate);
        QFETCH(QString, start);
        QFETCH(QString, newTC);
        const QString path = m_dir.filePath(QStringLiteral("sound.mxf"));
        QFile::remove(path);
        const ToolResult made = runTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "1",
                                                   "-c:a", "pcm_s16le", "-timecode", start, "-mxf_audio_edit_rate", rate, "-f", "mxf_opatom", path});
        // Skips the test when this ffmpeg build cannot write sound-only MXF, showing ffmpeg's own
        // message.
        if (!made.ok())
            QSKIP(qPrintable("ffmpeg cannot write sound-only MXF here: " + QString::fromUtf8(made.err)));
        QCOMPARE(ffprobeTimecode(path), start);
        const ToolResult report = runTool(programPath(), {path}, 120000);
        QCOMPARE(QString::fromUtf8(report.out), path + "\ttc:\t" + start + "\treelname:\tNA\n");
        const ToolResult r = runTool(programPath(), {path, "-tc", newTC}, 120000);
        QCOMPARE(QString::fromUtf8(r.out), "ok: " + path + "\ttc:\t" + newTC + "\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(ffprobeTimecode(path), newTC);
        if (haveProgram(QStringLiteral("mediainfo"))) {
            const ToolResult m = runTool(QStringLiteral("mediainfo"),
                                         {QStringLiteral("--Inform=Other;%TimeCode_FirstFrame%|%TimeCode_Settings%\\n"), path});
            // MediaInfo must show the new timecode in the material and the source package alike.
            QCOMPARE(QString::fromUtf8(m.out).trimmed().split('\n'),
                     QStringList({newTC + "|Material Package", newTC + "|Source Package"}));
        }
    }

    // A cut file must make the run fail with exit code 1 and a message naming the file, and the
    // file must stay unchanged.
    void commandLineNamesAMalformedFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("cut.mxf"));
        // Half the fixture keeps the header but loses the essence's end and the footer.
        const QByteArray cut = readAll(m_op1a).left(readAll(m_op1a).size() / 2);
        writeAll(path, cut);
        const ToolResult r = runTool(programPath(), {path, "-tc", "10:00:00:00"}, 120000);
        QVERIFY(!r.ok());
        QVERIFY2(QString::fromUtf8(r.err).startsWith("error, could not parse: " + path + ": "), r.err.constData());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readAll(path), cut);
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestMxfClip)
#include "test_mxfclip.moc"
