// "-tcsource ltc" run as a user would: the real program on movies that ffmpeg
// muxes from a test picture and encoder-made LTC, and on WAV files; read back
// with ffprobe and MediaInfo. A clip without LTC stays byte for byte.
#include "ltcfixture.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QtTest>

using namespace k64;
using test::LtcSignal;

namespace {

// Builds a four-second LTC signal with frames = int(fps × 4): 100 frames at 25 fps, or 119 at
// 29.97 fps because int() drops the .88. Per the row comments, cut is the number of samples the
// signal starts into its first frame.
LtcSignal ltcAt(double fps, const QString &start, int cut = 0, bool drop = false)
{
    LtcSignal s;
    s.fps = fps;
    s.start = start;
    s.cut = cut;
    s.drop = drop;
    s.frames = int(fps * 4);
    return s;
}

// Reads the timecode tag of the first data stream, which is where a movie's timecode track
// appears. The output format prints the bare value without key or section, and trimming removes
// the newline.
QString probeTimecode(const QString &file)
{
    const test::ToolResult r = test::runTool(QStringLiteral("ffprobe"),
                                             {"-v", "error", "-select_streams", "d:0", "-show_entries", "stream_tags=timecode",
                                              "-of", "default=nw=1:nk=1", file});
    return QString::fromUtf8(r.out).trimmed();
}

// Reads time_reference from the container's format tags, which is the sample count a Broadcast WAV
// header carries.
QString probeTimeReference(const QString &file)
{
    const test::ToolResult r = test::runTool(QStringLiteral("ffprobe"),
                                             {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                              "default=nw=1:nk=1", file});
    return QString::fromUtf8(r.out).trimmed();
}

} // namespace

class TestLtcCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void movies_data();
    void movies();
    void soundFiles_data();
    void soundFiles();
    void otherSources_data();
    void otherSources();
    void badArguments_data();
    void badArguments();

private:
    // A movie at `rate` with timecode track `tc` and the channels as its sound
    // (none: no sound track at all).
    QString movie(const QString &name, const QString &rate, const QString &tc, const std::vector<std::vector<float>> &sound);
    // Runs the built program with a 120000 ms limit on each call.
    test::ToolResult run(const QStringList &args) { return test::runTool(test::programPath(), args, 120000); }
    QTemporaryDir m_dir;
};

// Settings are redirected to the temporary folder. The whole class is skipped when ffmpeg or
// ffprobe is missing, because every test builds or reads its files with them.
void TestLtcCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    test::isolateSettings(m_dir);
    if (!test::haveProgram("ffmpeg") || !test::haveProgram("ffprobe"))
        QSKIP("ffmpeg and ffprobe are needed");
}

// Returns an empty string when ffmpeg fails, after logging its error output; each caller checks
// for that.
QString TestLtcCommandLine::movie(const QString &name, const QString &rate, const QString &tc,
                                  const std::vector<std::vector<float>> &sound)
{
    const QString path = m_dir.filePath(name);
    // lavfi generates a 160x120 test picture lasting four seconds at the given rate, the same
    // length as the LTC.
    QStringList args{"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:d=4:r=" + rate};
    if (!sound.empty()) {
        const QString wav = m_dir.filePath(name + ".wav");
        test::writeAll(wav, test::ltcWav(sound, 48000));
        // The sound is stored as 24-bit PCM, and -shortest ends the output at whichever input is
        // shorter.
        args << "-i" << wav << "-c:a" << "pcm_s24le" << "-shortest";
    }
    // -timecode gives the movie its own start of 09:00:00:00, which every refused row expects to
    // find unchanged afterwards.
    args << "-c:v" << "mpeg4" << "-timecode" << tc << path;
    const test::ToolResult r = test::runTool("ffmpeg", args);
    if (!r.ok())
        qWarning() << r.err;
    return r.ok() ? path : QString();
}

void TestLtcCommandLine::movies_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("sound");     // 0 none, 1 LTC mono, 2 music + LTC, 3 a sine tone, 4 noise
    QTest::addColumn<double>("ltcFps");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("expected"); // the timecode afterwards
    QTest::addColumn<QString>("error");    // a part of the refusal; empty when it works

    QTest::newRow("25 fps, LTC 14:30:00:00") << "25" << 1 << 25.0 << 0 << "14:30:00:00" << "";
    QTest::newRow("LTC on the right, music on the left, starting inside a frame")
        << "25" << 2 << 25.0 << 1234 << "14:30:00:00" << "";
    QTest::newRow("29.97 non-drop") << "30000/1001" << 1 << 29.97 << 0 << "14:30:00:00" << "";
    QTest::newRow("no LTC: a sine tone") << "25" << 3 << 25.0 << 0 << "09:00:00:00" << "no LTC found in ";
    QTest::newRow("no LTC: noise") << "25" << 4 << 25.0 << 0 << "09:00:00:00" << "no LTC found in ";
    QTest::newRow("no sound track") << "25" << 0 << 25.0 << 0 << "09:00:00:00" << "the clip has no sound track";
    // A 24 fps LTC inside a 23.976 fps clip is refused rather than read, even though the two rates
    // differ only slightly.
    QTest::newRow("LTC at another rate than the video's") << "24000/1001" << 1 << 24.0 << 0 << "09:00:00:00"
                                                          << "the LTC runs at 24 fps, the clip at 23.976 fps";
}

void TestLtcCommandLine::movies()
{
    QFETCH(QString, rate);
    QFETCH(int, sound);
    QFETCH(double, ltcFps);
    QFETCH(int, cut);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    // The LTC always encodes 14:30:00:00, so a success can be told apart from the clip's own
    // 09:00:00:00.
    const std::vector<float> ltc = test::ltcSamples(ltcAt(ltcFps, "14:30:00:00", cut));
    std::vector<std::vector<float>> channels;
    if (sound == 1)
        channels = {ltc};
    else if (sound == 2)
        channels = {test::musicLike(ltc.size(), 48000), ltc};
    else if (sound == 3)
        channels = {test::sine(ltc.size(), 48000, 1000)};
    else if (sound == 4)
        channels = {test::whiteNoise(ltc.size())};
    // The file is named after the data tag with spaces, colons and commas removed, so each row
    // gets its own file.
    const QString file = movie(QStringLiteral("cam%1.mov").arg(QTest::currentDataTag()).remove(' ').remove(':').remove(','),
                               rate, "09:00:00:00", channels);
    QVERIFY(!file.isEmpty());
    // Confirms the starting timecode, so that reading 09:00:00:00 later means the clip was
    // untouched and not that nothing was ever written.
    QCOMPARE(probeTimecode(file), QStringLiteral("09:00:00:00"));
    const QByteArray before = test::readAll(file);

    const test::ToolResult r = run({file, "-tcsource", "ltc"});
    const QString err = QString::fromUtf8(r.err);
    if (!error.isEmpty()) {
        // A refusal exits with code 1 and names the file, and the file's bytes must equal the copy
        // read before the run.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(err.startsWith("error, could not change: ") && err.contains(error) && err.contains(QFileInfo(file).fileName()),
                 qPrintable(err));
        QVERIFY2(test::readAll(file) == before, "a clip without LTC was changed");
        return;
    }
    QVERIFY2(r.ok() && err.isEmpty(), qPrintable(err));
    // The output starts with "ok:", the path, a tab, "tc:", a tab and the new timecode, and a
    // separate field reports the LTC that was read.
    QVERIFY2(QString::fromUtf8(r.out).startsWith("ok: " + file + "\ttc:\t" + expected), r.out.constData());
    QVERIFY2(QString::fromUtf8(r.out).contains("LTC:\t" + expected), r.out.constData());
    QCOMPARE(probeTimecode(file), expected);
    // When MediaInfo is installed, its reading of the first frame's timecode gives a second,
    // independent check.
    if (test::haveProgram("mediainfo")) {
        const test::ToolResult mi = test::runTool("mediainfo", {"--Inform=Other;%TimeCode_FirstFrame%", file});
        QCOMPARE(QString::fromUtf8(mi.out).trimmed(), expected);
    } else {
        qWarning("SKIP: MediaInfo is not installed, its reading is not checked");
    }
    // Recorded like any change: revert brings the clip's own timecode back.
    const test::ToolResult back = run({"--revert", file});
    QVERIFY2(back.ok(), back.err.constData());
    // After revert, ffprobe sees the clip's original 09:00:00:00 again.
    QCOMPARE(probeTimecode(file), QStringLiteral("09:00:00:00"));
}

void TestLtcCommandLine::soundFiles_data()
{
    QTest::addColumn<int>("kind");  // 0 LTC, 1 noise, 2 silence, 3 backwards LTC, 4 too short
    QTest::addColumn<QString>("timeReference");
    QTest::addColumn<QString>("error");
    // 1,234 samples into 10:00:00;00: 1078920 × 1601.6 + 1234.
    QTest::newRow("29.97 drop-frame, inside a frame") << 0 << "1727999506" << "";
    QTest::newRow("noise") << 1 << "0" << "no LTC found in ";
    QTest::newRow("silence") << 2 << "0" << "the sound is silent";
    QTest::newRow("backwards") << 3 << "0" << "the LTC runs backwards";
    QTest::newRow("too short") << 4 << "0" << "too short";
}

void TestLtcCommandLine::soundFiles()
{
    QFETCH(int, kind);
    QFETCH(QString, timeReference);
    QFETCH(QString, error);
    // 29.97 fps drop-frame LTC, written with the semicolon separator, starting 1234 samples into
    // its first frame.
    LtcSignal s = ltcAt(29.97, "10:00:00;00", 1234, true);
    s.backwards = kind == 3;
    // Four frames is short enough that the program refuses with "too short".
    if (kind == 4)
        s.frames = 4;
    std::vector<float> sound = test::ltcSamples(s);
    if (kind == 1)
        sound = test::whiteNoise(sound.size());
    // Noise and silence keep the LTC's length, so only the content of the samples decides the
    // refusal.
    if (kind == 2)
        sound.assign(sound.size(), 0.0f);
    const QString file = m_dir.filePath(QStringLiteral("take%1.wav").arg(kind));
    test::writeAll(file, test::ltcWav({sound}, 48000));
    const QByteArray before = test::readAll(file);

    const test::ToolResult r = run({file, "-tcsource", "ltc"});
    const QString err = QString::fromUtf8(r.err);
    if (!error.isEmpty()) {
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(err.contains(error) && err.contains(file), qPrintable(err));
        QVERIFY2(test::readAll(file) == before, "a sound file without LTC was changed");
        return;
    }
    QVERIFY2(r.ok(), qPrintable(err));
    const qint64 got = probeTimeReference(file).toLongLong();
    // Any value within one sample of the expected count is accepted.
    QVERIFY2(std::llabs(got - timeReference.toLongLong()) <= 1, qPrintable(probeTimeReference(file)));
    // The recorder's iXML repeats it.
    const QByteArray after = test::readAll(file);
    // The same count must appear in the iXML, both as the low part of the BWF time reference and
    // as the low part of the samples since midnight.
    QVERIFY2(after.contains("<BWF_TIME_REFERENCE_LOW>" + QByteArray::number(got) + "</BWF_TIME_REFERENCE_LOW>"), "iXML");
    QVERIFY2(after.contains("<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>" + QByteArray::number(got) + "<"), "iXML");
    const test::ToolResult back = run({"--revert", file});
    QVERIFY2(back.ok(), back.err.constData());
    // Revert must restore the file byte for byte, headers and iXML included.
    QVERIFY2(test::readAll(file) == before, "revert did not bring the file back");
}

// The sources the window offers besides LTC, through the same generation.
void TestLtcCommandLine::otherSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("source keeps the clip's own") << "source" << "09:00:00:00";
    // Written at 13:45:04, four seconds long: recording began at 13:45:00.
    QTest::newRow("mtime less the length") << "mtime" << "13:45:00:00";
}

void TestLtcCommandLine::otherSources()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // A movie with no sound track, since the source and mtime sources need none.
    const QString file = movie("other.mov", "25", "09:00:00:00", {});
    QVERIFY(!file.isEmpty());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The modification time is set after ffmpeg has written the file, because writing would
    // replace it. 13:45:04 less the four-second length gives 13:45:00:00.
    QVERIFY(f.setFileTime(QDateTime(QDate(2026, 5, 4), QTime(13, 45, 4)), QFileDevice::FileModificationTime));
    f.close();
    const test::ToolResult r = run({file, "-tcsource", source});
    QVERIFY2(r.ok(), r.err.constData());
    QCOMPARE(probeTimecode(file), expected);
}

void TestLtcCommandLine::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // An unknown source value is refused with exit code 2, and the file is left unchanged.
    QTest::newRow("unknown source") << QStringList{"-tcsource", "jam"}
                                    << "kestrana64: -tcsource: \"jam\" is not one of source, ctime, mtime, ltc\n";
    // Names and values are exact, as scripts expect.
    QTest::newRow("other case") << QStringList{"-tcsource", "LTC"}
                                << "kestrana64: -tcsource: \"LTC\" is not one of source, ctime, mtime, ltc\n";
    QTest::newRow("no source") << QStringList{"-tcsource"} << "kestrana64: -tcsource: needs a SOURCE\n";
    // -tc sets a fixed start, and the message refers to the long option names, --tcsource and
    // --mode fixed.
    QTest::newRow("with -tc") << QStringList{"-tc", "01:00:00:00", "-tcsource", "ltc"}
                              << "kestrana64: --tcsource: has no place with --mode fixed (a fixed start or a record run takes no source time)\n";
}

void TestLtcCommandLine::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    const QString file = m_dir.filePath("args.wav");
    // The file holds valid LTC, so the only reason for it to stay unchanged is that the arguments
    // were refused.
    test::writeAll(file, test::ltcWav({test::ltcSamples(ltcAt(25, "01:00:00:00"))}, 48000));
    const QByteArray before = test::readAll(file);
    const test::ToolResult r = run(QStringList{file} + args);
    // Argument errors exit with 2, whereas a file that could not be changed gives 1, and the error
    // text must match character for character.
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(QString::fromUtf8(r.err), expected);
    QVERIFY(test::readAll(file) == before);
}

QTEST_GUILESS_MAIN(TestLtcCommandLine)
#include "test_ltccommandline.moc"
