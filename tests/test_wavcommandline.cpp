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
    void ixmlAgrees_data();
    void ixmlAgrees();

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
    QTest::addColumn<QStringList>("args"); // after the file name
    QTest::addColumn<QString>("expected"); // standard output then error ("%FILE%" for the file), or its start when it ends in "..."
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("timeReference"); // what ffprobe reads afterwards
    QTest::addColumn<int>("growth");
    QTest::addColumn<qint64>("startAt"); // the time reference ffmpeg writes; -1 for no bext
    QTest::addColumn<bool>("untouched"); // the file stays byte for byte as it was

    // Time references count samples since midnight from 0: 01:00:00:00 at
    // 48 kHz is 172800000, as recorders write it.
    QTest::newRow("report") << QStringList{} << "%FILE%\ttc:\t01:00:00:00\treelname:\t\n" << 0 << "172800000" << 0 << 172800000LL << true;
    // Any option makes it a change; without -tc the start is kept to the sample, whatever rate it is shown at.
    QTest::newRow("-fps alone") << QStringList{"-fps", "29.97"} << "ok: %FILE%\ttc:\t00:59:56:12\n" << 0 << "172800000" << 0 << 172800000LL
                                << true;
    QTest::newRow("-tc") << QStringList{"-tc", "02:00:00:00"} << "ok: %FILE%\ttc:\t02:00:00:00\n" << 0 << "345600000" << 0 << 172800000LL
                         << false;
    QTest::newRow("-tc 01:00:00:00") << QStringList{"-tc", "01:00:00:00"} << "ok: %FILE%\ttc:\t01:00:00:00\n" << 0 << "172800000" << 0 << 3LL
                                     << false;
    // A bare timecode is a file name that is not there: a usage error that says how a start is given.
    QTest::newRow("timecode as second argument")
        << QStringList{"02:00:00:00"} << "kestrana64: 02:00:00:00: no such file or folder (a new start is given as -tc 02:00:00:00)\n" << 2
        << "172800000" << 0 << 172800000LL << true;
    QTest::newRow("-tc at -fps 29.97") << QStringList{"-fps", "29.97", "-tc", "01:00:00:00"} << "ok: %FILE%\ttc:\t01:00:00:00\n" << 0
                                       << "172972800" << 0 << 172800000LL << false;
    QTest::newRow("-tc of a frame that floating point rounds down")
        << QStringList{"-tc", "00:00:08:01"} << "ok: %FILE%\ttc:\t00:00:08:01\n" << 0 << "385920" << 0 << 172800000LL << false;
    // A WAV file has no field for a reel name: the run says it was not
    // written, exits 3, and the file is not opened for writing, so a time
    // reference between two frames keeps its samples.
    QTest::newRow("-reel alone keeps the start")
        << QStringList{"-reel", "A001"}
        << "ok: %FILE%\ttc:\t01:00:00:00\n%FILE%: the reel name \"A001\" was not written: a WAV file has no reel name field\n" << 3
        << "172800960" << 0 << 172800960LL << true;
    QTest::newRow("bad timecode") << QStringList{"-tc", "1:2"} << "kestrana64: -tc: \"1:2\" is no timecode (HH:MM:SS:FF)\n" << 2
                                  << "172800000" << 0 << 172800000LL << true;
    QTest::newRow("frames past the rate") << QStringList{"-tc", "01:00:00:25"} << "error, could not change: %FILE%: ..." << 1 << "172800000"
                                          << 0 << 172800000LL << true;
    // A report only reads: the file stays byte for byte as it was.
    QTest::newRow("report without bext") << QStringList{} << "%FILE%\ttc:\t00:00:00:00\treelname:\t\n" << 0 << "" << 0 << -1LL << true;
    QTest::newRow("-reel without bext adds none")
        << QStringList{"-reel", "A001"}
        << "ok: %FILE%\ttc:\t00:00:00:00\n%FILE%: the reel name \"A001\" was not written: a WAV file has no reel name field\n" << 3 << ""
        << 0 << -1LL << true;
    QTest::newRow("-tc without bext") << QStringList{"-tc", "01:00:00:00"} << "ok: %FILE%\ttc:\t01:00:00:00\n" << 0 << "172800000" << 610
                                      << -1LL << false;
}

void TestWavCommandLine::runs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(QString, timeReference);
    QFETCH(int, growth);
    QFETCH(qint64, startAt);
    QFETCH(bool, untouched);

    const QString file = m_dir.path() + "/take.wav";
    QFile::remove(file);
    QStringList make{"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono", "-t", "0.2", "-c:a", "pcm_s16le"};
    if (startAt >= 0)
        make << "-write_bext" << "1" << "-metadata" << QStringLiteral("time_reference=%1").arg(startAt);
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
    if (untouched)
        QCOMPARE(test::readAll(file), before);
    else
        QVERIFY(test::readAll(file) != before);

    const test::ToolResult probe = test::runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                                             "default=nw=1:nk=1", file});
    QCOMPARE(QString::fromUtf8(probe.out).trimmed(), timeReference);
}

void TestWavCommandLine::ixmlAgrees_data()
{
    QTest::addColumn<QString>("rate"); // -fps
    QTest::addColumn<int>("samrate");
    QTest::addColumn<QString>("tc");
    QTest::addColumn<qint64>("timeReference");
    QTest::newRow("01:00:00:00 at 25") << "25" << 48000 << "01:00:00:00" << 172800000LL;
    QTest::newRow("10:00:00:00 at 29.97, exact") << "29.97" << 48000 << "10:00:00:00" << 1729728000LL;
    QTest::newRow("past 2^32 samples at 96 kHz") << "25" << 96000 << "23:00:00:00" << 7948800000LL;
    QTest::newRow("a 1001 rate's fraction cut") << "23.976" << 48000 << "00:00:00:01" << 2002LL;
}

// A recorder's file with bext and iXML: both get the same count, and the
// readers read it back.
void TestWavCommandLine::ixmlAgrees()
{
    QFETCH(QString, rate);
    QFETCH(int, samrate);
    QFETCH(QString, tc);
    QFETCH(qint64, timeReference);
    const QString file = m_dir.path() + "/ixml.wav";
    test::writeAll(file, test::buildWav({{"fmt ", test::wavFmt(1, uint32_t(samrate), 16)},
                                         {"bext", test::wavBext("", 1)},
                                         {"iXML", test::wavIxml(1)},
                                         {"data", QByteArray(9600, '\0')}}));
    const test::ToolResult r = test::runTool(test::programPath(), {file, "-fps", rate, "-tc", tc}, 60000);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(QString::fromUtf8(r.out).startsWith(QStringLiteral("ok: ") + file), r.out.constData());
    const QByteArray data = test::readAll(file);
    const uint64_t v = uint64_t(timeReference);
    QCOMPARE(data.count("<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>" + QByteArray::number(quint32(v)) + "<"), 1);
    QCOMPARE(data.count("<BWF_TIME_REFERENCE_LOW>" + QByteArray::number(quint32(v)) + "<"), 1);
    // (The old document may stay behind as unused bytes, with its high word 0.)
    if (v >> 32)
        QCOMPARE(data.count("<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>" + QByteArray::number(quint32(v >> 32)) + "<"), 1);
    const test::ToolResult probe = test::runTool("ffprobe", {"-v", "error", "-show_entries", "format_tags=time_reference", "-of",
                                                             "default=nw=1:nk=1", file});
    QCOMPARE(QString::fromUtf8(probe.out).trimmed(), QString::number(timeReference));
}

QTEST_GUILESS_MAIN(TestWavCommandLine)
#include "test_wavcommandline.moc"
