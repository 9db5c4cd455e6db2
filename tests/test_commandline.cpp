// The command line's argument checks, run as a user would: the real program,
// its text on standard error and its exit status.
#include "testsupport.h"

#include <QtTest>

using namespace k64;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void endings_data();
    void endings();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestCommandLine::initTestCase()
{
    test::isolateSettings(m_dir);
    m_file = m_dir.path() + "/A001-h.mov"; // long enough to be a file name, not "-h"
    test::writeAll(m_file, "not really a movie");
}

void TestCommandLine::endings_data()
{
    const QString usage = "Version: 3.4.5 Usage: Kestrana64 [filename] {-fps fps} {-tc timecode} {-reel reelname}\n"
                          "fps can be: 23.976, 24, 25, 29.97, 29.97d, 30, 47.952, 48, 50, 59.94, 59.94d, 60, \n"
                          "Kestrana64 --revert filename undoes the last change of the file and its name\n"
                          "Kestrana64 --verify folder checks the folder's files against its ASC MHL hash list\n";
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected"); // "@FILE" stands for the test file
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("exact");
    QTest::newRow("-h") << QStringList{"-h"} << usage << 0 << true;
    QTest::newRow("--help") << QStringList{"--help"} << usage << 0 << true;
    QTest::newRow("-H") << QStringList{"-H"} << usage << 0 << true;
    QTest::newRow("missing file") << QStringList{"/no/such.mov"} << "/no/such.mov No such file\n" << 1 << true;
    QTest::newRow("--verify without a folder") << QStringList{"--verify"} << "Usage: Kestrana64 --verify folder\n" << 1 << true;
    QTest::newRow("--verify of a missing folder") << QStringList{"--verify", "/no/such"}
                                                  << "Verification of /no/such failed: /no/such: no such folder\n" << 1 << true;
    QTest::newRow("--verify of a folder without hash list") << QStringList{"--verify", "/"}
                                                            << "Verification of / failed: no ASC MHL history (ascmhl/) in the folder\n" << 1 << true;
    QTest::newRow("bad fps") << QStringList{"@FILE", "-fps", "26"} << "26 is not a valid framerate, use -h for a list.\n" << 1 << true;
    QTest::newRow("bad fps, option in capitals") << QStringList{"@FILE", "-tc", "01:00:00:00", "-FPS", "23.98"}
                                                 << "23.98 is not a valid framerate, use -h for a list.\n" << 1 << true;
    QTest::newRow("fps without value") << QStringList{"@FILE", "-fps"} << "no FPS entered\n" << 1 << true;
    // An existing file with a valid rate goes on to the analysis, which names the file when it fails.
    QTest::newRow("file named like -h is a file") << QStringList{"@FILE", "-fps", "25"} << "error, could parse: @FILE\n" << 1 << false;
}

void TestCommandLine::endings()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(bool, exact);
    for (QString &a : args)
        a.replace("@FILE", m_file);
    expected.replace("@FILE", m_file);
    const test::ToolResult r = test::runTool(test::programPath(), args, 60000);
    const QString err = QString::fromUtf8(r.err);
    if (exact)
        QCOMPARE(err, expected);
    else
        QVERIFY2(err.startsWith(expected), qPrintable(err));
    QCOMPARE(r.exitCode, status);
    QVERIFY(r.out.isEmpty() || !r.out.contains("tc:"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
