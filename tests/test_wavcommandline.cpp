// WAV files on the command line, run as a user would: the real program on
// files made by ffmpeg, checked with ffprobe.
#include "testsupport.h"
#include "wavfixture.h"

#include <QFileInfo>
#include <QtTest>

using namespace k64;

class TestWavCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void runs_data();
    void runs();

private:
    QTemporaryDir m_dir;
};

void TestWavCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    test::isolateSettings(m_dir);
    if (!test::haveProgram("ffmpeg") || !test::haveProgram("ffprobe"))
        QSKIP("ffmpeg and ffprobe are needed");
}

void TestWavCommandLine::runs_data()
{
    QTest::addColumn<bool>("bext");
    QTest::addColumn<QStringList>("args"); // after the file name
    QTest::addColumn<QString>("expected"); // standard output then error ("%FILE%" for the file), or its start when it ends in "..."
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("timeReference"); // what ffprobe reads afterwards
    QTest::addColumn<int>("growth");

    QTest::newRow("report") << true << QStringList{} << "%FILE%\ttc:\t01:00:00:00\treelname:\t\n" << 0 << "172800000" << 0;
    // Any option makes it a change; without -tc the start is kept to the sample, whatever rate it is shown at.
    QTest::newRow("-fps alone") << true << QStringList{"-fps", "29.97"} << "ok: %FILE%\ttc:\t00:59:56:12\n" << 0 << "172800000" << 0;
    QTest::newRow("-tc") << true << QStringList{"-tc", "02:00:00:00"} << "ok: %FILE%\ttc:\t02:00:00:00\n" << 0 << "345600001" << 0;
    // A bare timecode is a file name that is not there: a usage error that says how a start is given.
    QTest::newRow("timecode as second argument")
        << true << QStringList{"02:00:00:00"}
        << "kestrana64: 02:00:00:00: no such file or folder (a new start is given as -tc 02:00:00:00)\n" << 2 << "172800000" << 0;
    QTest::newRow("-tc at -fps 29.97") << true << QStringList{"-fps", "29.97", "-tc", "01:00:00:00"} << "ok: %FILE%\ttc:\t01:00:00:00\n" << 0 << "172972801" << 0;
    QTest::newRow("-tc of a frame that floating point rounds down") << true << QStringList{"-tc", "00:00:08:01"} << "ok: %FILE%\ttc:\t00:00:08:01\n" << 0
                                                                    << "385921" << 0;
    // A WAV file has no field for a reel name: the run says it was not written, and exits 3.
    QTest::newRow("-reel alone keeps the start")
        << true << QStringList{"-reel", "A001"}
        << "ok: %FILE%\ttc:\t01:00:00:00\n%FILE%: the reel name \"A001\" was not written: a WAV file has no reel name field\n" << 3
        << "172800000" << 0;
    QTest::newRow("bad timecode") << true << QStringList{"-tc", "1:2"} << "kestrana64: -tc: \"1:2\" is no timecode (HH:MM:SS:FF)\n" << 2
                                  << "172800000" << 0;
    QTest::newRow("frames past the rate") << true << QStringList{"-tc", "01:00:00:25"} << "error, could not change: %FILE%: ..." << 1
                                          << "172800000" << 0;
    // A report only reads: the file stays byte for byte as it was.
    QTest::newRow("report without bext") << false << QStringList{} << "%FILE%\ttc:\t00:00:00:00\treelname:\t\n" << 0 << "" << 0;
    QTest::newRow("-tc without bext") << false << QStringList{"-tc", "01:00:00:00"} << "ok: %FILE%\ttc:\t01:00:00:00\n" << 0 << "172800001" << 610;
}

void TestWavCommandLine::runs()
{
    QFETCH(bool, bext);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(QString, timeReference);
    QFETCH(int, growth);

    const QString file = m_dir.path() + "/take.wav";
    QFile::remove(file);
    QStringList make{"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "0.2", "-c:a", "pcm_s16le"};
    if (bext)
        make << "-write_bext" << "1" << "-metadata" << "time_reference=172800000";
    const test::ToolResult made = test::runTool("ffmpeg", make << file);
    QVERIFY2(made.ok(), made.err.constData());
    const qint64 size = QFileInfo(file).size();
    const QByteArray before = test::readAll(file);

    const test::ToolResult r = test::runTool(test::programPath(), QStringList{file} + args, 60000);
    const QString err = QString::fromUtf8(r.out + r.err);
    if (expected.endsWith("..."))
        QVERIFY2(err.startsWith(expected.chopped(3).replace("%FILE%", file)), qPrintable(err));
    else
        QCOMPARE(err, QString(expected).replace("%FILE%", file));
    QCOMPARE(r.exitCode, status);
    QCOMPARE(QFileInfo(file).size(), size + growth);
    if (args.isEmpty() || status != 0)
        QCOMPARE(test::readAll(file), before);

    const test::ToolResult probe = test::runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                                             "default=nw=1:nk=1", file});
    QCOMPARE(QString::fromUtf8(probe.out).trimmed(), timeReference);
}

QTEST_GUILESS_MAIN(TestWavCommandLine)
#include "test_wavcommandline.moc"
